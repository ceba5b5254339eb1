/*
 * Drives the colour palette through simulated keys and clicks and judges it by its return value
 * and its painted rectangles. The fixture's draw() stores the outcome of the latest frame in
 * result, while swatches() and highlighted() work out the grid and the cursor from the painter's
 * shapes. The palette keeps its cursor between frames under the current ImGui id, so the tests
 * push ids to start afresh or to return to the same cursor. Keyboard tests first park the pointer
 * away from the swatches, because hovering also highlights one.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/widgets/color_palette.h"
#include "widget_frames.h"

namespace {

namespace gui = orlith_ui::gui;
using orlith_model::style::RgbTriple;
using Key = gui::Key;

// The highlight ring is recognised by this outline colour alone, so it has to equal the one the
// palette paints with.
constexpr gui::Rgba HIGHLIGHT = gui::Rgba::opaque(0xE87D2B);

// #4472C4 first, so its tint rows can be read off column 0.
constexpr std::array<RgbTriple, 12> THEME = {{{0x44, 0x72, 0xC4}, {0, 0, 0}, {0xE8, 0xE8, 0xE8}, {0x0E, 0x28, 0x41},
                                              {0x15, 0x60, 0x82}, {0xE9, 0x71, 0x32}, {0x19, 0x6B, 0x24},
                                              {0x0F, 0x9E, 0xD5}, {0xA0, 0x2B, 0x93}, {0x4E, 0xA7, 0x2E},
                                              {0x12, 0x34, 0x56}, {0x65, 0x43, 0x21}}};

struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};

class Palette : public WidgetFrames {
protected:
    // Overwritten whenever draw() runs: nullopt when that frame chose nothing, otherwise the
    // colour as "#RRGGBB", or "none" from the no-colour button.
    std::optional<std::string> result;

    void draw(gui::Surface ui) { result = orlith_ui::widgets::color_palette(ui, THEME, "No Fill"); }

    // The swatches in painting order: 60 theme swatches by row, then the standard row.
    std::vector<gui::Rect> swatches() const {
        std::vector<gui::Rect> out;
        for (const gui::Shape& s : painter.shapes())
            if (const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind); r && r->fill) out.push_back(r->rect);
        return out;
    }

    // The swatch the highlight ring stands around, when one does and the pointer hovers none.
    std::optional<Cell> highlighted() const {
        const auto all = swatches();
        for (const gui::Shape& s : painter.shapes()) {
            const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind);
            if (!r || r->outline != HIGHLIGHT) continue;
            const gui::Vec2 c{(r->rect.min.x + r->rect.max.x) / 2, (r->rect.min.y + r->rect.max.y) / 2};
            // The ring is matched to the swatch that contains its centre, so its exact size
            // doesn't matter. The index splits by ten: swatch 41 is row 4, column 1, and row 6 is
            // the standard row.
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].min.x < c.x && c.x < all[i].max.x && all[i].min.y < c.y && c.y < all[i].max.y)
                    return Cell{static_cast<int>(i / 10), static_cast<int>(i % 10)};
        }
        return std::nullopt;
    }
};

TEST_F(Palette, ArrowKeysMoveTheCursor) {
    struct Case {
        const char* name;
        std::vector<std::vector<Key>> frames;
        Cell expected;
    };
    // Without a cursor, Up or Down merely places it at (0, 0), while Left and Right move as if it
    // already stood there, to columns 9 and 1. After that columns wrap and rows stop at the ends.
    // In the nine-Down case the first press lands on row 0, six more reach row 6 and the last two
    // change nothing.
    const Case cases[] = {
        {"first Left", {{Key::Left}}, {0, 9}},
        {"first Right", {{Key::Right}}, {0, 1}},
        {"first Up", {{Key::Up}}, {0, 0}},
        {"first Down", {{Key::Down}}, {0, 0}},
        {"Left wraps", {{Key::Up}, {Key::Left}}, {0, 9}},
        {"Right wraps", {{Key::Left}, {Key::Right}}, {0, 0}},
        {"Up stops at row 0", {{Key::Down}, {Key::Up}}, {0, 0}},
        {"Down stops at row 6", {{Key::Down}, {Key::Down}, {Key::Down}, {Key::Down}, {Key::Down}, {Key::Down},
                                 {Key::Down}, {Key::Down}, {Key::Down}}, {6, 0}},
        {"both axes in one frame", {{Key::Right}, {Key::Down, Key::Right}}, {1, 2}},
        {"Up wins over Down", {{Key::Down}, {Key::Down}, {Key::Up, Key::Down}}, {0, 0}},
    };
    pointer(700, 500);  // away from every swatch
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case under its own id, so each starts without a cursor.
        for (const auto& keys : c.frames)
            frame(
                [&](gui::Surface ui) {
                    ImGui::PushID(c.name);
                    draw(ui);
                    ImGui::PopID();
                },
                keys);
        EXPECT_EQ(highlighted(), c.expected);
        EXPECT_EQ(result, std::nullopt);
    }
}

TEST_F(Palette, EnterChoosesTheCursorColour) {
    struct Case {
        std::vector<Key> moves;  // one frame each
        const char* expected;
    };
    // The first Down only places the cursor, so n presses reach row n − 1. The tints work on
    // lightness: #4472C4 has (0x44 + 0xC4) / 2 = 132, which falls to 99 in row 4 (#2F5597) and 66
    // in row 5 (#203864), three quarters and a half. The last case goes to row 6, column 3.
    const Case cases[] = {
        {{Key::Down}, "#4472C4"},
        {{Key::Right}, "#000000"},
        {{Key::Down, Key::Down}, "#DAE3F3"},
        {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, "#2F5597"},
        {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, "#203864"},
        {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Right, Key::Right,
          Key::Right},
         "#FFFF00"},
    };
    pointer(700, 500);
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto under_id = [&](gui::Surface ui) {
            // A new id for every case gives it a palette without a cursor; the frames within a
            // case share the id so that the moves add up.
            ImGui::PushID(id);
            draw(ui);
            ImGui::PopID();
        };
        for (Key key : c.moves) frame(under_id, {key});
        frame(under_id, {Key::Enter});
        EXPECT_EQ(result, c.expected);
        frame(under_id, {Key::Enter});
        EXPECT_EQ(result, c.expected) << "the cursor stays after Enter";
        ++id;
    }
}

TEST_F(Palette, PaletteKeysAreConsumedAndOthersStay) {
    pointer(700, 500);
    // Both start as true, so the checks below fail if the lambda never runs.
    bool later_saw_enter = true, later_saw_left = true;
    std::size_t events_left = 0;
    const auto draw_then_read = [&](gui::Surface ui) {
        draw(ui);
        // Keys can be seen in two places, ImGui's key state and the frame's event list, and the
        // palette has to take its keys out of both. Reading them after draw() shows what a later
        // widget would get.
        later_saw_enter = ImGui::IsKeyPressed(static_cast<int>(Key::Enter));
        later_saw_left = ImGui::IsKeyPressed(static_cast<int>(Key::Left));
        events_left = ctx.input.events.size();
    };
    // Enter without a cursor chooses nothing and is still swallowed; Tab is not the palette's.
    frame(draw_then_read, {Key::Enter, Key::Tab});
    EXPECT_EQ(result, std::nullopt);
    EXPECT_FALSE(later_saw_enter);
    // Of the two keys sent, Enter is removed and Tab is left.
    ASSERT_EQ(events_left, 1u);
    EXPECT_EQ(std::get<gui::event::KeyEvent>(ctx.input.events[0]).key, Key::Tab);

    // An arrow used by the palette never reaches the grid drawn after it.
    frame(draw_then_read, {Key::Left});
    EXPECT_FALSE(later_saw_left);
    EXPECT_EQ(events_left, 0u);
    EXPECT_EQ(highlighted(), (Cell{0, 9}));
}

TEST_F(Palette, CursorSurvivesTheMenuClosing) {
    pointer(700, 500);
    const auto in_menu = [&](gui::Surface ui) {
        ImGui::PushID("fill_menu");
        draw(ui);
        ImGui::PopID();
    };
    frame(in_menu, {Key::Right});
    frame(in_menu, {Key::Down});
    // For three frames the palette isn't drawn at all. Its cursor has to be kept by id and not
    // dropped when a frame passes without it; Right then Down had put it at (1, 1), and the
    // reopened menu shows it there.
    for (int closed = 0; closed < 3; ++closed) frame([](gui::Surface) {});
    frame(in_menu);
    EXPECT_EQ(highlighted(), (Cell{1, 1}));
}

TEST_F(Palette, PointerChoices) {
    frame([&](gui::Surface ui) { draw(ui); });
    const auto all = swatches();
    // Later checks index this list up to 63, so a wrong count must stop the test here.
    ASSERT_EQ(all.size(), 70u) << "ten columns of six tints and the standard row";
    EXPECT_FLOAT_EQ(all[0].width(), 16);
    EXPECT_FLOAT_EQ(all[0].height(), 14);
    EXPECT_FLOAT_EQ(all[1].min.x - all[0].max.x, 2);
    EXPECT_FLOAT_EQ(all[10].min.y - all[0].max.y, 2);

    struct Case {
        std::size_t swatch;
        const char* expected;
    };
    // Swatch 41 is a darker shade of black and stays #000000, since lowering a lightness of 0
    // changes nothing. Swatch 63 is 6 × 10 + 3, the same standard colour the keyboard test
    // reaches.
    for (const Case c : {Case{0, "#4472C4"}, Case{41, "#000000"}, Case{63, "#FFFF00"}}) {
        SCOPED_TRACE(c.expected);
        const gui::Rect r = all[c.swatch];
        click((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2, [&](gui::Surface ui) { draw(ui); });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(highlighted(), (Cell{static_cast<int>(c.swatch / 10), static_cast<int>(c.swatch % 10)}))
            << "the hovered swatch is highlighted";
    }

    // The no-colour button stands first, above the headings.
    click(20, 16, [&](gui::Surface ui) { draw(ui); });
    // Choosing no colour is a real choice, so it returns "none" and not the nullopt of a frame
    // without a choice.
    EXPECT_EQ(result, "none");
}

}  // namespace
