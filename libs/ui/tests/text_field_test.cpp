#include <imgui.h>

#include <string>
#include <vector>

#include "held_modifiers.h"
#include "orlith_ui/widgets/text_field.h"
#include "widget_frames.h"

using orlith_ui::gui::Event;
using orlith_ui::gui::Modifiers;
using orlith_ui::widgets::TextFieldOptions;
using orlith_ui::widgets::TextFieldResponse;
namespace event = orlith_ui::gui::event;
namespace shape = orlith_ui::gui::shape;

namespace {

constexpr const char* ID = "field";
constexpr float GLYPH = 7;  // the built-in font's advance at its own 13 points

Event press(orlith_ui::gui::Key key, Modifiers modifiers = {}) {
    return event::KeyEvent{.key = key, .pressed = true, .repeat = false, .modifiers = modifiers, .physical = {}};
}
Event typed(const char* text) { return event::Text{text}; }

using namespace held;

class TextField : public WidgetFrames {
protected:
    TextField() {
        options.font = {"ui", 13};
        options.width = 300;
        ctx.request_focus(ID);
    }

    // One frame of the field with these events, as the host delivers them.
    TextFieldResponse run(std::vector<Event> events = {}) {
        TextFieldResponse response;
        frame([&](orlith_ui::gui::Surface ui) {
            ctx.input.events = std::move(events);
            response = orlith_ui::widgets::text_field(ui, ID, text, options);
        });
        return response;
    }
    std::vector<std::string> drawn_texts() const {
        std::vector<std::string> found;
        for (const auto& s : painter.shapes())
            if (const auto* t = std::get_if<shape::Text>(&s.kind)) found.push_back(t->text);
        return found;
    }

    std::string text;
    TextFieldOptions options;
};

}  // namespace

TEST_F(TextField, EditsByCharacters) {
    struct Case {
        const char* name;
        std::string start;  // the caret starts at its end
        std::vector<std::vector<Event>> frames;
        std::string expected;
        std::uint32_t caret;
    };
    const Case cases[] = {
        {"backspace after two wide characters", "日本", {{press(Key::Backspace)}}, "日", 1},
        {"a character above U+FFFF is kept", "", {{typed("😀"), typed("a")}, {press(Key::Left)}}, "😀a", 1},
        {"delete after moving left", "ab😀", {{press(Key::Left), press(Key::Left), press(Key::Delete)}}, "a😀", 1},
        {"typing replaces the selection", "abc", {{press(Key::Home), press(Key::Right), press(Key::End, SHIFT), typed("x")}}, "ax", 2},
        {"select all, then delete", "abc", {{press(Key::A, CTRL), press(Key::Delete)}}, "", 0},
        {"up keeps the column", "abc\nd", {{press(Key::Up)}}, "abc\nd", 1},
        {"down on the last line goes to the end", "ab\ncd", {{press(Key::Home, CTRL), press(Key::Down), press(Key::Down)}}, "ab\ncd", 5},
        {"control characters are not typed", "a", {{typed("\x07"), typed("\x7f")}}, "a", 1},
        {"undo one frame's typing", "", {{typed("a")}, {typed("b"), typed("c")}, {press(Key::Z, CTRL)}}, "a", 1},
        {"redo with Ctrl+Y", "", {{typed("a")}, {typed("b")}, {press(Key::Z, CTRL)}, {press(Key::Y, CTRL)}}, "ab", 2},
        {"redo with Ctrl+Shift+Z", "", {{typed("a")}, {press(Key::Z, CTRL)}, {press(Key::Z, CTRL_SHIFT)}}, "a", 1},
        {"a paste replaces the selection", "abc", {{press(Key::Left, SHIFT), event::Paste{"x\r\ny"}}}, "abx\ny", 5},
        {"enter breaks the line", "ab", {{press(Key::Left), press(Key::Enter)}}, "a\nb", 2},
    };
    for (const Case& c : cases) {
        ctx.memory.remove(std::string("text_field:") + ID);
        text = c.start;
        TextFieldResponse r;
        for (const auto& events : c.frames) r = run(events);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(r.caret, c.caret) << c.name;
    }
}

TEST_F(TextField, TypingStopsAtTheCharacterLimit) {
    options.max_chars = 4;
    text = "日";
    run({typed("abcdef")});
    EXPECT_EQ(text, "日abc");
    run({press(Key::Left, SHIFT), event::Paste{"xyz"}});
    EXPECT_EQ(text, "日abx") << "the selection's room is given back";
}

TEST_F(TextField, CopyAndCutSendTheSelection) {
    text = "abc";
    run({press(Key::Left, SHIFT), press(Key::Left, SHIFT), event::Copy{}});
    ASSERT_EQ(ctx.viewport_commands.size(), 1u);
    EXPECT_EQ(std::get<orlith_ui::gui::viewport::CopyText>(ctx.viewport_commands[0]).text, "bc");
    EXPECT_EQ(text, "abc");
    ctx.viewport_commands.clear();
    run({event::Cut{}});
    ASSERT_EQ(ctx.viewport_commands.size(), 1u);
    EXPECT_EQ(std::get<orlith_ui::gui::viewport::CopyText>(ctx.viewport_commands[0]).text, "bc");
    EXPECT_EQ(text, "a");
    ctx.viewport_commands.clear();
    run({event::Copy{}});
    EXPECT_TRUE(ctx.viewport_commands.empty()) << "nothing selected";
}

TEST_F(TextField, SingleLineReportsTheKeysThatEndTyping) {
    options.single_line = true;
    for (const Key key : {Key::Enter, Key::Tab, Key::Escape}) {
        text = "ab";
        ctx.request_focus(ID);
        const TextFieldResponse r = run({press(key), typed("c")});
        EXPECT_EQ(r.ended, key);
        EXPECT_EQ(text, "ab") << "no line feed, and nothing typed after the focus went";
        EXPECT_TRUE(ctx.focus.empty());
        EXPECT_EQ(ctx.input.events.size(), 1u) << "the text is left for others";
    }
    ctx.request_focus(ID);
    EXPECT_FALSE(run({press(Key::Escape, CTRL)}).ended);
    run({event::Paste{"x\ny"}});
    EXPECT_EQ(text, "abx y");
}

TEST_F(TextField, TypesOnlyWithTheFocus) {
    ctx.request_focus("grid");
    text = "a";
    const TextFieldResponse r = run({typed("b"), press(Key::Backspace)});
    EXPECT_EQ(text, "a");
    EXPECT_FALSE(r.caret);
    EXPECT_EQ(ctx.input.events.size(), 2u) << "the keys stay for the focused widget";
}

TEST_F(TextField, HintShowsOnlyWhileEmpty) {
    options.hint = "Search";
    EXPECT_EQ(drawn_texts(), std::vector<std::string>{}) << "before the first frame";
    run();
    EXPECT_EQ(drawn_texts(), std::vector<std::string>{"Search"});
    run({typed("a")});
    EXPECT_EQ(drawn_texts(), std::vector<std::string>{"a"});
}

TEST_F(TextField, PressPlacesTheCaretAndDragSelects) {
    ctx.request_focus("grid");
    text = "abcd";
    const TextFieldResponse first = run();
    const float x = first.rect.min.x, y = first.rect.min.y + 5;
    const TextFieldResponse pressed =
        run({event::Button{x + GLYPH + 1, y, orlith_ui::gui::PointerButton::Primary, true, {}},
             event::PointerMoved{x + 3 * GLYPH + 2, y}});
    EXPECT_TRUE(pressed.pressed);
    EXPECT_TRUE(pressed.gained_focus);
    EXPECT_TRUE(ctx.has_focus(ID));
    EXPECT_EQ(pressed.caret, 3u);
    run({event::Button{x + 3 * GLYPH + 2, y, orlith_ui::gui::PointerButton::Primary, false, {}},
         event::PointerMoved{x + 200, y}, typed("X")});
    EXPECT_EQ(text, "aXd") << "the pointer moves after the release select nothing";
}

TEST_F(TextField, SelectOnFocusSelectsTheWholeTextWhenTheFocusArrives) {
    options.single_line = options.select_on_focus = true;
    const auto primary = [](float x, float y, bool down) {
        return event::Button{x, y, orlith_ui::gui::PointerButton::Primary, down, {}};
    };
    ctx.request_focus("grid");
    text = "Sheet1";
    const TextFieldResponse first = run();
    const float x = first.rect.min.x, y = first.rect.min.y + 5;

    // A press that takes the focus selects everything; typing replaces it.
    run({primary(x + GLYPH + 1, y, true), primary(x + GLYPH + 1, y, false), typed("Data")});
    EXPECT_EQ(text, "Data");
    // A press in the focused field places the caret as always.
    run({primary(x + GLYPH + 1, y, true), primary(x + GLYPH + 1, y, false), typed("X")});
    EXPECT_EQ(text, "DXata");

    // A focus request from the owner selects everything too, from the field's next frame.
    ctx.request_focus("grid");
    run();
    ctx.request_focus(ID);
    run({typed("B3")});
    EXPECT_EQ(text, "B3");

    // A caret the owner placed wins.
    ctx.request_focus("grid");
    run();
    ctx.request_focus(ID);
    orlith_ui::widgets::place_caret(ctx, ID, 1);
    run({typed("4")});
    EXPECT_EQ(text, "B43");

    // Without the flag, a press places the caret.
    options.select_on_focus = false;
    ctx.request_focus("grid");
    run();
    run({primary(x + GLYPH + 1, y, true), primary(x + GLYPH + 1, y, false), typed("Y")});
    EXPECT_EQ(text, "BY43");
}

TEST_F(TextField, ColourRunsSplitTheLine) {
    text = "=A1+B2";
    const orlith_ui::widgets::ColorRun runs[] = {{1, 3, orlith_ui::gui::Rgba::opaque(0x2E6FD8)},
                                                 {4, 9, orlith_ui::gui::Rgba::opaque(0xD03C3C)}};
    options.runs = runs;
    run();
    std::vector<std::pair<std::string, float>> drawn;
    for (const auto& s : painter.shapes())
        if (const auto* t = std::get_if<shape::Text>(&s.kind)) drawn.emplace_back(t->text, t->pos.x);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[1].first, "A1");
    EXPECT_EQ(drawn[3].first, "B2") << "a run past the text is cut to it";
    EXPECT_FLOAT_EQ(drawn[2].second - drawn[0].second, 3 * GLYPH);
}

TEST_F(TextField, MaskedShowsMarksAndCopiesNothing) {
    options.masked = true;
    options.single_line = true;
    text = "p\xF0\x9F\x98\x80ss";  // a character above U+FFFF counts once
    run({press(Key::Left), press(Key::Left, SHIFT), typed("x")});
    EXPECT_EQ(text, "p\xF0\x9F\x98\x80xs") << "the caret moves by characters under the marks";
    EXPECT_EQ(drawn_texts(), std::vector<std::string>{"****"});
    run({press(Key::Left, SHIFT), event::Copy{}, event::Cut{}});
    EXPECT_TRUE(ctx.viewport_commands.empty());
    EXPECT_EQ(text, "p\xF0\x9F\x98\x80xs");
}

TEST_F(TextField, FixedRowsSetTheHeight) {
    options.single_line = true;
    const float line = run().rect.height();
    options.rows = 4;
    text = "a\nb";
    EXPECT_EQ(run().rect.height(), 4 * line);
    run({press(Key::Enter)});
    EXPECT_EQ(text, "a\nb") << "Enter still ends the typing";
}

TEST_F(TextField, WrapBreaksAfterTheLastSpaceThatFits) {
    text = "aaa bbb cccccccccc";
    options.width = 9 * GLYPH;
    const float one_line = run().rect.height();
    EXPECT_EQ(drawn_texts(), (std::vector<std::string>{"aaa bbb cccccccccc"})) << "without wrap: one line";
    options.wrap = true;
    const float line = run().rect.height();
    EXPECT_EQ(drawn_texts(), (std::vector<std::string>{"aaa bbb ", "ccccccccc", "c"}))
        << "a word wider than the field breaks where it passes";
    run({press(Key::Home, CTRL), press(Key::Down), typed("x")});
    EXPECT_EQ(text, "aaa bbb xcccccccccc") << "Down moves to the next laid-out line";
    EXPECT_EQ(line, 3 * one_line);
}

TEST_F(TextField, GlyphsBelowTheBaselineAreInsideTheClip) {
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const float scale = options.font.size / font->FontSize;
    for (const bool single_line : {true, false}) {
        options.single_line = single_line;
        text = single_line ? "a_b__c gjy" : "a_b__c\ngjy_\n_";
        run();
        int checked = 0;
        for (const auto& s : painter.shapes()) {
            const auto* t = std::get_if<shape::Text>(&s.kind);
            if (t == nullptr) continue;
            for (const char c : t->text) {
                if (c == '\n' || c == ' ') continue;
                const float bottom = t->pos.y + font->FindGlyph(static_cast<ImWchar>(c))->Y1 * scale;
                EXPECT_LE(bottom, s.clip.max.y) << "'" << c << "' of " << t->text << (single_line ? ", one line" : "");
                ++checked;
            }
        }
        EXPECT_GT(checked, 0);
    }
}
