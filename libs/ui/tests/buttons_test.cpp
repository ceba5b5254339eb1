/*
 * Drives the button widgets through frames and pointer input, then checks the returned rectangles
 * and click states and the shapes left in the painter. Small helpers pull texts and background
 * rectangles out of those shapes, and expected positions are worked out from a button's own
 * rectangle. A pointer change shows only in a frame drawn after it, which is why the tests
 * alternate the two and look at the painter after the last frame.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "widget_frames.h"

namespace {

namespace gui = orlith_ui::gui;
namespace widgets = orlith_ui::widgets;
using orlith_ui::icons::Icon;

// Measures in the same "ui" family that the labels are expected to use, so expected widths follow
// the font in use rather than fixed numbers.
float text_width(std::string_view text, float size) { return gui::TextLayout({"ui", size}).size(text, 0).x; }

std::vector<gui::shape::Text> texts(const gui::Painter& painter) {
    std::vector<gui::shape::Text> out;
    for (const gui::Shape& s : painter.shapes())
        if (const auto* t = std::get_if<gui::shape::Text>(&s.kind)) out.push_back(*t);
    return out;
}

// The rectangles covering a button's rectangle (within the half unit of an
// inside outline), which leaves out whatever its icon draws.
std::vector<gui::shape::Rectangle> backgrounds(const gui::Painter& painter, gui::Rect button) {
    std::vector<gui::shape::Rectangle> out;
    for (const gui::Shape& s : painter.shapes())
        if (const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind);
            r && r->rect.min.x <= button.min.x + 0.5f && r->rect.max.x >= button.max.x - 0.5f)
            out.push_back(*r);
    return out;
}

// Asks for an exact rectangle and fill, unlike backgrounds(), which accepts any rectangle that
// spans the button's width.
bool painted(const gui::Painter& painter, gui::Rect rect, gui::Rgba fill) {
    return std::any_of(painter.shapes().begin(), painter.shapes().end(), [&](const gui::Shape& s) {
        const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind);
        return r && r->rect == rect && r->fill == fill;
    });
}

bool tooltip_shown() {
    // ImGui keeps a window's record after the tip has gone, so finding the name proves nothing;
    // Active tells whether the tip was submitted in the latest frame.
    const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    return tip != nullptr && tip->Active;
}

class Buttons : public WidgetFrames {
protected:
    const orlith_ui::theme::Tokens tokens = orlith_ui::theme::LIGHT;

    // Forces the light theme, so that painted colours can be compared with the LIGHT tokens above.
    Buttons() { ctx.theme_preference = gui::ThemePreference::Light; }
};

TEST_F(Buttons, BigButtonWidthAndLineCentres) {
    struct Case {
        std::string label;
        bool arrow;
        std::vector<float> line_centres;  // below the top, one per painted line
    };
    // Lines sit 13 apart from 46 down, and an arrow moves none of them vertically.
    const Case cases[] = {
        {"Paste", false, {46}},
        {"Conditional\nFormatting", false, {46, 59}},
        {"Insert\nPivot\nTable", false, {46, 59, 72}},
        {"Paste", true, {46}},
        {"Conditional\nFmt", true, {46, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        widgets::Response response;
        frame([&](gui::Surface ui) { response = widgets::big_button(ui, Icon::Paste, c.label, "Tip", c.arrow); });

        std::vector<float> widths;
        // Measures each line between line feeds. On the last line find gives npos, substr cuts the
        // huge length to the text's end, and the loop stops on its test before the wrapped start
        // is used.
        for (std::size_t at = 0, next = 0; next != std::string::npos; at = next + 1) {
            next = c.label.find('\n', at);
            widths.push_back(text_width(c.label.substr(at, next - at), 11.5f));
        }
        // The arrow's 14 counts on the last line only: "Conditional" over "Fmt" keeps the width of
        // its first line as long as that one is still the wider.
        if (c.arrow) widths.back() += 14;
        const float expected_width = std::max(*std::max_element(widths.begin(), widths.end()) + 12, 44.0f);
        EXPECT_FLOAT_EQ(response.rect.width(), expected_width);
        EXPECT_FLOAT_EQ(response.rect.height(), 72);

        const auto lines = texts(painter);
        ASSERT_EQ(lines.size(), c.line_centres.size());
        const float centre_x = (response.rect.min.x + response.rect.max.x) / 2;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EXPECT_FLOAT_EQ(lines[l].pos.y + 11.5f / 2 - response.rect.min.y, c.line_centres[l]);
            // Centred with its counted width, so the last line of an arrow button sits 7 left of centre.
            EXPECT_FLOAT_EQ(lines[l].pos.x + widths[l] / 2, centre_x);
            EXPECT_EQ(lines[l].font.family, "ui");
            EXPECT_EQ(lines[l].color, tokens.text);
        }
    }
    // These two guard the table itself: "Paste" must fall under the 44 minimum without an arrow
    // and rise above it with one, 14 + 12 = 26, or the rows no longer test both sides.
    ASSERT_LT(text_width("Paste", 11.5f) + 12, 44) << "the short label no longer is";
    ASSERT_GT(text_width("Paste", 11.5f) + 26, 44) << "the arrow no longer widens Paste";
}

TEST_F(Buttons, BigButtonSplitsItsLabelAfterTranslation) {
    struct Case {
        orlith_ui::i18n::Language language;
        std::size_t lines;
    };
    // Japanese gives "Cell\nStyles" one line.
    for (const Case c : {Case{orlith_ui::i18n::Language::English, 2}, Case{orlith_ui::i18n::Language::Japanese, 1}}) {
        SCOPED_TRACE(c.language.code());
        orlith_ui::i18n::set_current(c.language);
        frame([&](gui::Surface ui) { widgets::big_button(ui, Icon::CellStyles, "Cell\nStyles", "Cell Styles", false); });
        EXPECT_EQ(texts(painter).size(), c.lines);
    }
    // A failed EXPECT does not leave the test, so English comes back for the tests that follow.
    orlith_ui::i18n::set_current(orlith_ui::i18n::Language::English);
}

TEST_F(Buttons, BigButtonChevronFollowsTheLastLine) {
    widgets::Response response;
    frame([&](gui::Surface ui) { response = widgets::big_button(ui, Icon::Paste, "Conditional\nFmt", "Tip", true); });
    // The line and its chevron are centred as one block, so the block's right edge is the
    // chevron's right edge; 59 is the second line's centre and the chevron sits 1 lower.
    const float last_width = text_width("Fmt", 11.5f) + 14;
    const float right = (response.rect.min.x + response.rect.max.x) / 2 + last_width / 2;
    const float centre_y = response.rect.min.y + 59 + 1;
    // Whatever the chevron is made of lies in its 10 × 10 square, after the label's last line.
    const auto shapes = painter.shapes();
    const auto last_text = std::find_if(shapes.rbegin(), shapes.rend(), [](const gui::Shape& s) {
        return std::holds_alternative<gui::shape::Text>(s.kind);
    });
    // rend() minus the reverse iterator is the index just past the last text: with the text at
    // index 2 of 5 shapes it is 3, so the walk covers what was painted after the label.
    for (auto s = shapes.begin() + (shapes.rend() - last_text); s != shapes.end(); ++s) {
        std::visit(
            [&](const auto& shape) {
                // Tested for each shape kind at compile time, so kinds without a points member
                // still build.
                if constexpr (requires { shape.points; }) {
                    for (gui::Vec2 p : shape.points) {
                        EXPECT_GE(p.x, right - 10 - 0.01f);
                        EXPECT_LE(p.x, right + 0.01f);
                        EXPECT_NEAR(p.y, centre_y, 5.01f);
                    }
                }
            },
            s->kind);
    }
}

// The points that fix a shape's extent (a curve's end points only, text left out).
std::vector<gui::Vec2> extent_points(const gui::ShapeKind& kind) {
    return std::visit(
        [](const auto& s) -> std::vector<gui::Vec2> {
            using S = std::decay_t<decltype(s)>;
            // Each branch compiles only for its own kind; a kind that has none, such as text, ends
            // at the empty list.
            if constexpr (std::is_same_v<S, gui::shape::Rectangle>) return {s.rect.min, s.rect.max};
            if constexpr (std::is_same_v<S, gui::shape::Line>) return {s.from, s.to};
            if constexpr (std::is_same_v<S, gui::shape::Quadratic>) return {s.p0, s.p2};
            if constexpr (std::is_same_v<S, gui::shape::Cubic>) return {s.p0, s.p3};
            if constexpr (std::is_same_v<S, gui::shape::Path> || std::is_same_v<S, gui::shape::Polygon>)
                return s.points;
            if constexpr (std::is_same_v<S, gui::shape::Circle>)
                return {{s.centre.x - s.radius, s.centre.y - s.radius}, {s.centre.x + s.radius, s.centre.y + s.radius}};
            if constexpr (std::is_same_v<S, gui::shape::Mesh>) return s.positions;
            return {};
        },
        kind);
}

// A painter's shapes as their kinds and extents, for comparing runs of shapes.
std::vector<std::pair<std::size_t, std::vector<gui::Vec2>>> outline_of(const gui::Painter& painter) {
    // Keeping the variant's index as well stops a line and a curve with the same ends from
    // comparing equal. Colours are left out.
    std::vector<std::pair<std::size_t, std::vector<gui::Vec2>>> out;
    for (const gui::Shape& s : painter.shapes()) out.emplace_back(s.kind.index(), extent_points(s.kind));
    return out;
}

// Each button paints its icons exactly as the icon painter paints them into their boxes.
TEST_F(Buttons, IconsGoIntoTheirBoxes) {
    struct Painted {
        Icon icon;
        gui::Rect box;
    };
    struct Case {
        const char* name;
        std::function<widgets::Response(gui::Surface)> draw;
        std::function<std::vector<Painted>(gui::Rect)> icons;  // from the button's rectangle
    };
    // A square of the given side around a centre: side 30 at 21 below the top spans 6 to 36.
    const auto square = [](float x, float y, float side) {
        return gui::Rect{{x - side / 2, y - side / 2}, {x + side / 2, y + side / 2}};
    };
    const Case cases[] = {
        {"big", [](gui::Surface ui) { return widgets::big_button(ui, Icon::Paste, "Paste", "Paste", false); },
         [&](gui::Rect r) { return std::vector<Painted>{{Icon::Paste, square((r.min.x + r.max.x) / 2, r.min.y + 21, 30)}}; }},
        {"small", [](gui::Surface ui) { return widgets::small_button(ui, Icon::Cut, "Cut", "Cut", true); },
         [&](gui::Rect r) {
             return std::vector<Painted>{{Icon::Cut, square(r.min.x + 12, r.min.y + 11.5f, 16)},
                                         {Icon::ChevronDown, square(r.max.x - 7, r.min.y + 12.5f, 10)}};
         }},
        {"split",
         [](gui::Surface ui) { return widgets::split_button(ui, Icon::MergeCenter, std::nullopt, "Merge & Center").second; },
         [&](gui::Rect arrow) {
             // The response is the arrow part's, which starts 25 from the button's left edge; 31.5
             // is then the middle of that 13 wide part.
             const float left = arrow.min.x - 25;
             return std::vector<Painted>{{Icon::MergeCenter, square(left + 12.5f, arrow.min.y + 10, 16)},
                                         {Icon::ChevronDown, square(left + 31.5f, arrow.min.y + 12, 10)}};
         }},
        {"toggle", [](gui::Surface ui) { return widgets::toggle_button(ui, Icon::Bold, false, "Bold"); },
         [&](gui::Rect r) { return std::vector<Painted>{{Icon::Bold, square(r.min.x + 13, r.min.y + 12, 16)}}; }},
        {"icon", [&](gui::Surface ui) { return widgets::icon_button(ui, Icon::Close, tokens.text, "Dismiss", {26, 23}); },
         [&](gui::Rect r) { return std::vector<Painted>{{Icon::Close, square(r.min.x + 13, r.min.y + 11.5f, 16)}}; }},
    };
    pointer(700, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widgets::Response response;
        frame([&](gui::Surface ui) { response = c.draw(ui); });
        const auto drawn = outline_of(painter);
        // Paints the icon alone into the expected box and looks for its shapes as one unbroken run
        // among the button's. The match is exact, so a box off by a fraction fails. An icon that
        // paints no shapes has nothing to find and passes.
        for (const Painted& icon : c.icons(response.rect)) {
            gui::Painter alone(painter.clip());
            orlith_ui::icons::paint(alone, icon.box, icon.icon, tokens.text);
            const auto expected = outline_of(alone);
            const bool found = std::search(drawn.begin(), drawn.end(), expected.begin(), expected.end()) != drawn.end();
            EXPECT_TRUE(expected.empty() || found) << "icon " << static_cast<int>(icon.icon);
        }
    }
}

TEST_F(Buttons, SmallButtonWidths) {
    struct Case {
        const char* label;
        bool arrow;
        float extra;  // beyond the label's width
    };
    // 24 without label or arrow, 6 more when there is a label and 12 more for an arrow: 24 + 6 +
    // 12 = 42.
    const Case cases[] = {{"", false, 24}, {"", true, 36}, {"Wrap Text", false, 30}, {"Wrap Text", true, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.label << '"' << (c.arrow ? " with arrow" : ""));
        widgets::Response response;
        frame([&](gui::Surface ui) { response = widgets::small_button(ui, Icon::WrapText, c.label, "Tip", c.arrow); });
        EXPECT_FLOAT_EQ(response.rect.width(), text_width(c.label, 12.5f) + c.extra);
        EXPECT_FLOAT_EQ(response.rect.height(), 23);
        const auto labels = texts(painter);
        // An empty label paints no text shape at all, rather than an empty one.
        ASSERT_EQ(labels.size(), *c.label ? 1u : 0u);
        if (labels.empty()) continue;
        EXPECT_FLOAT_EQ(labels[0].pos.x, response.rect.min.x + 24);
        EXPECT_FLOAT_EQ(labels[0].pos.y + 12.5f / 2, response.rect.min.y + 11.5f);
    }
}

TEST_F(Buttons, HeldShowsPressedAndHoverShowsHover) {
    widgets::Response responses[3];
    const auto draw = [&](gui::Surface ui) {
        responses[0] = widgets::big_button(ui, Icon::Paste, "Paste", "Paste", false);
        responses[1] = widgets::small_button(ui, Icon::Cut, "Cut", "Cut", false);
        responses[2] = widgets::icon_button(ui, Icon::Close, tokens.text_muted, "Dismiss", {20, 20});
    };
    frame(draw);  // lays the buttons out
    const float xs[] = {20, 20, 14};
    const float ys[] = {40, 90, 112};  // inside each button, top to bottom
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        pointer(xs[b], ys[b]);
        frame(draw);
        ASSERT_EQ(backgrounds(painter, responses[b].rect).size(), 1u);
        EXPECT_EQ(backgrounds(painter, responses[b].rect)[0].fill, tokens.hover);
        pointer(xs[b], ys[b], true);
        frame(draw);
        // Still exactly one background: pressing replaces the hover fill instead of painting over
        // it.
        ASSERT_EQ(backgrounds(painter, responses[b].rect).size(), 1u);
        EXPECT_EQ(backgrounds(painter, responses[b].rect)[0].fill, tokens.pressed);
        // Releasing and drawing once more lets the next button start from a plain hover.
        pointer(xs[b], ys[b], false);
        frame(draw);
    }
}

TEST_F(Buttons, ButtonsClickOnRelease) {
    widgets::Response response;
    const auto draw = [&](gui::Surface ui) { response = widgets::icon_button(ui, Icon::Close, tokens.text, "Dismiss", {18, 18}); };
    frame(draw);
    EXPECT_FLOAT_EQ(response.rect.width(), 18);
    pointer(12, 12, true);
    // Press and release need a frame each: the first must report held, and only the second the
    // click.
    frame(draw);
    EXPECT_FALSE(response.clicked);
    EXPECT_TRUE(response.held);
    pointer(12, 12, false);
    frame(draw);
    EXPECT_TRUE(response.clicked);
}

TEST_F(Buttons, SplitButtonPartsHoverAndBar) {
    widgets::SplitResponse result;
    std::optional<gui::Rgba> color;
    const auto draw = [&](gui::Surface ui) { result = widgets::split_button(ui, Icon::FillColor, color, "Fill Color"); };
    frame(draw);
    const gui::Rect r = result.second.rect;
    EXPECT_FLOAT_EQ(r.width(), 13);
    EXPECT_FLOAT_EQ(r.height(), 24);
    // Only the arrow part's rectangle is returned, so the whole is rebuilt from it: 25 for the
    // icon part plus 13 for the arrow gives 38.
    const float left = r.min.x - 25, top = r.min.y;
    const gui::Rect whole{{left, top}, {left + 38, top + 24}}, bar{{left + 4, top + 19}, {left + 21, top + 22}};
    EXPECT_FALSE(painted(painter, bar, gui::Rgba::opaque(0xFFFF00))) << "no colour, no bar";

    color = gui::Rgba::opaque(0xFFFF00);
    frame(draw);
    EXPECT_TRUE(painted(painter, bar, *color));
    EXPECT_FALSE(painted(painter, whole, tokens.hover));

    struct Case {
        float x;
        bool tooltip;
    };
    // Either part lights the whole button, but only the icon part brings up the tooltip.
    for (const Case c : {Case{left + 5, true}, Case{left + 30, false}}) {
        SCOPED_TRACE(c.x - left);
        pointer(c.x, top + 5);
        frame(draw);
        EXPECT_TRUE(painted(painter, whole, tokens.hover));
        // The line stands where the parts meet and stops 3 short of the top and bottom of the 24
        // high button.
        bool separator = false;
        for (const gui::Shape& s : painter.shapes())
            if (const auto* line = std::get_if<gui::shape::Line>(&s.kind))
                separator = line->from == gui::Vec2{left + 25, top + 3} && line->to == gui::Vec2{left + 25, top + 21} &&
                            line->color == tokens.separator;
        EXPECT_TRUE(separator);
        EXPECT_EQ(tooltip_shown(), c.tooltip);
    }

    // Each click must reach one part only, so both answers are checked both times.
    click(left + 5, top + 5, draw);
    EXPECT_TRUE(result.first);
    EXPECT_FALSE(result.second.clicked);
    click(left + 30, top + 5, draw);
    EXPECT_FALSE(result.first);
    EXPECT_TRUE(result.second.clicked);
}

// A tip hovered inside a panel without padding, as the ribbon's, still gets its box.
TEST_F(Buttons, TooltipsHaveTheirOwnBox) {
    widgets::Response response;
    const auto draw = [&](gui::Surface ui) {
        // Plays a caller that has zeroed these styles. The tip is opened inside the button call,
        // while they are still in force, so it has to bring its own padding and border.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 0.0f);
        response = widgets::icon_button(ui, Icon::Close, tokens.text, "Dismiss", {18, 18});
        ImGui::PopStyleVar(2);
    };
    frame(draw);
    pointer(response.rect.min.x + 5, response.rect.min.y + 5);
    frame(draw);
    ASSERT_TRUE(tooltip_shown());
    const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    EXPECT_GE(tip->WindowPadding.x, 6);
    EXPECT_GE(tip->WindowPadding.y, 4);
    EXPECT_EQ(tip->WindowBorderSize, 1);
}

TEST_F(Buttons, ToggleShowsItsStateAndHoverOnlyWhenOff) {
    struct Case {
        bool on, hovered;
        std::vector<std::pair<std::optional<gui::Rgba>, std::optional<gui::Rgba>>> paint;  // fill, outline
    };
    // When on, the fill comes first and the outline second, and hovering changes nothing.
    const Case cases[] = {
        {true, false, {{tokens.pressed, std::nullopt}, {std::nullopt, tokens.separator}}},
        {true, true, {{tokens.pressed, std::nullopt}, {std::nullopt, tokens.separator}}},
        {false, true, {{tokens.hover, std::nullopt}}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << " hovered " << c.hovered);
        widgets::Response response;
        const auto draw = [&](gui::Surface ui) { response = widgets::toggle_button(ui, Icon::Bold, c.on, "Bold"); };
        pointer(c.hovered ? 12 : 500, 12);
        // ImGui finds the window under the pointer from the frame before, so the first frame lays
        // the button out and the second can show hover.
        frame(draw);
        frame(draw);
        EXPECT_FLOAT_EQ(response.rect.width(), 26);
        EXPECT_FLOAT_EQ(response.rect.height(), 24);
        const auto shown = backgrounds(painter, response.rect);
        ASSERT_EQ(shown.size(), c.paint.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].fill, c.paint[i].first);
            EXPECT_EQ(shown[i].outline, c.paint[i].second);
        }
    }
}

}  // namespace
