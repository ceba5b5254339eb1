/*
 * Drives the in-cell editor through headless frames and checks what reaches the controller: the
 * entry's text and caret, the session mode, the selection, the committed cells and the painted
 * shapes. Most tests begin an entry, which also gives the editor the focus, then feed one key or
 * typed text per frame and read the state left behind. Controller and workbook last for a whole
 * test, so a later entry finds the cells that earlier ones committed. Where a cell's value can't
 * tell how it was entered, the test looks the command up in the session's journal.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "held_modifiers.h"
#include "orlith_ui/editor/formula_refs.h"
#include "orlith_ui/formula_bar/editor_widget.h"
#include "orlith_ui/sheet_app.h"
#include "widget_frames.h"

using nlohmann::json;
using orlith_engine::Mode;
using orlith_ui::editor::CELL_EDITOR_ID;
using orlith_ui::gui::Event;
using orlith_ui::gui::Modifiers;
namespace event = orlith_ui::gui::event;
namespace shape = orlith_ui::gui::shape;

namespace {

using namespace held;

// The in-cell editor of a controller's entry, in headless frames.
class EditorWidget : public WidgetFrames {
protected:
    EditorWidget() : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
    }

    // Selects `range`, types `text` into its active cell as the grid does, and gives the editor the focus.
    void begin(const std::string& range, const std::string& text) {
        // A failed ASSERT leaves this helper only; the test that called it runs on.
        ASSERT_TRUE(app.session.run("selection.set", {{"range", range}}));
        app.begin_edit(text, false);
        ctx.request_focus(CELL_EDITOR_ID);
        // A frame without events, so the entry has been shown once before the test's first key.
        // Tests about the very first frame do these steps themselves.
        run();
    }
    // One frame with these events. The keys carry their modifiers, as synthetic input
    // does; the frame's own held modifiers stay empty.
    void run(std::vector<Event> events = {}) {
        frame([&](orlith_ui::gui::Surface ui) {
            ctx.input.events = std::move(events);
            // Taken just before the widget is laid out, so tests can aim clicks and compare
            // painted positions from the field's corner.
            field_origin = ImGui::GetCursorScreenPos();
            orlith_ui::formula_bar::editor_widget(app, ui, CELL_EDITOR_ID, {"cell", 13}, 200, false);
        });
    }
    void key(orlith_ui::gui::Key k, Modifiers modifiers = NONE) {
        run({event::KeyEvent{.key = k, .pressed = true, .repeat = false, .modifiers = modifiers, .physical = {}}});
    }

    // A closed editor gives a text of its own, so a comparison fails with a readable message
    // instead of reading an absent entry.
    std::string text() const { return app.editor ? app.editor->text : "(closed)"; }
    std::string active() { return app.session.active_doc()->sel.active.a1(); }
    json cell(const std::string& a1) { return app.session.run("cell.get", {{"cell", a1}}).value()["value"]; }
    json last(const std::string& command) {
        // Searches from the newest entry back, so a command run several times gives its latest
        // parameters; one that never ran gives null.
        for (auto it = app.session.journal.rbegin(); it != app.session.journal.rend(); ++it)
            if (it->first == command) return *it->second;
        return nullptr;
    }
    orlith_model::sheet::Sheet& sheet() {
        auto& book = app.session.active_doc()->wb.make_mut();
        return *book.sheet_mut(book.active_sheet);
    }

    orlith_ui::SheetApp app;
    ImVec2 field_origin;
};

}  // namespace

TEST_F(EditorWidget, ArrowCommitsAPlainEntryAndMoves) {
    for (const bool rtl : {false, true}) {
        // On a right-to-left sheet column A lies to the right of B, so the same key moves to A2
        // instead of C2.
        sheet().right_to_left = rtl;
        begin("B2", "abc");
        key(Key::Right);
        EXPECT_FALSE(app.editor);
        EXPECT_EQ(cell("B2"), "abc");
        EXPECT_EQ(active(), rtl ? "A2" : "C2");
        EXPECT_EQ(ctx.focus, "grid") << "the grid takes the keys again";
    }
}

TEST_F(EditorWidget, ArrowsPointWhileAFormulaCanTakeAReference) {
    begin("B2", "=SUM(");
    EXPECT_EQ(app.session.mode, Mode::Enter);
    // The first arrow counts from the edited cell B2 and so points at B3. The next one replaces
    // that reference instead of adding another, and Shift stretches it from B4 to B4:B5.
    key(Key::Down);
    EXPECT_EQ(text(), "=SUM(B3");
    key(Key::Down);
    EXPECT_EQ(text(), "=SUM(B4");
    key(Key::Down, SHIFT);
    EXPECT_EQ(text(), "=SUM(B4:B5");
    EXPECT_TRUE(app.grid.reveal_active);
    run({event::Text{")"}});
    EXPECT_FALSE(app.editor->ref_span) << "typing ends the pointed reference";
    EXPECT_EQ(app.session.mode, Mode::Enter);
}

TEST_F(EditorWidget, AClickEndsEnterModeSoArrowsMoveTheCaret) {
    begin("B2", "abc");
    // Two points into the field is within the left half of the first character, which is 7 wide,
    // so the caret lands at 0.
    run({event::Button{field_origin.x + 2, field_origin.y + 4, orlith_ui::gui::PointerButton::Primary, true, {}}});
    EXPECT_FALSE(app.editor->enter_mode);
    EXPECT_EQ(app.session.mode, Mode::Edit);
    EXPECT_EQ(app.editor->caret, 0u);
    key(Key::Right);
    // In enter mode the arrow would have committed and closed the entry, as in the first test;
    // here it only moves the caret.
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->caret, 1u);
    EXPECT_EQ(active(), "B2");
}

TEST_F(EditorWidget, EscapeDropsACompletionBeforeItCancels) {
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "Apple"}}));
    begin("A2", "ap");
    ASSERT_EQ(app.editor->completion, "Apple");
    // The first Escape takes away just the offered rest, the second the entry itself. A2 is then
    // still empty, so nothing was committed on the way.
    key(Key::Escape);
    ASSERT_TRUE(app.editor);
    EXPECT_FALSE(app.editor->completion);
    key(Key::Escape);
    EXPECT_FALSE(app.editor);
    EXPECT_EQ(cell("A2"), nullptr);
}

TEST_F(EditorWidget, BackspaceDropsACompletionAndKeepsTheText) {
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "Apple"}}));
    begin("A2", "ap");
    // With a completion on offer, Backspace removes the part that wasn't typed, so "ap" stays
    // whole; only the second one deletes a letter.
    key(Key::Backspace);
    EXPECT_EQ(text(), "ap");
    EXPECT_FALSE(app.editor->completion);
    key(Key::Backspace);
    EXPECT_EQ(text(), "a");
}

TEST_F(EditorWidget, CompletionShowsItsRestAndEnterTakesIt) {
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "Apple"}}));
    begin("A2", "a");
    run({event::Text{"p"}});
    ASSERT_EQ(app.editor->completion, "Apple");
    const shape::Text* rest = nullptr;
    const shape::Rectangle* box = nullptr;
    // Looks for the untyped rest, "Apple" without its first two letters, and for the highlight
    // behind it, known by its fill colour.
    for (const auto& s : painter.shapes()) {
        if (const auto* t = std::get_if<shape::Text>(&s.kind); t && t->text == "ple") rest = t;
        if (const auto* r = std::get_if<shape::Rectangle>(&s.kind); r && r->fill == orlith_ui::gui::Rgba::opaque(0x2E6FD8)) box = r;
    }
    ASSERT_TRUE(rest && box);
    EXPECT_EQ(rest->color, orlith_ui::gui::Rgba::opaque(0xFFFFFF));
    EXPECT_EQ(box->rect.min, rest->pos);
    // Characters are 7 wide in these frames: two typed ones put the rest 14 to the right, and its
    // three letters are 21 wide.
    EXPECT_FLOAT_EQ(box->rect.min.x, field_origin.x + 2 * 7) << "right after the typed text";
    EXPECT_FLOAT_EQ(box->rect.width(), 3 * 7);
    key(Key::Enter);
    // The commit takes the completion's own capital A, not the typed "ap".
    EXPECT_EQ(cell("A2"), "Apple");
    EXPECT_EQ(active(), "A3");
}

TEST_F(EditorWidget, EnterKeysCommitInTheirWays) {
    begin("B2", "ab");
    key(Key::Enter, ALT);
    EXPECT_EQ(text(), "ab\n");
    EXPECT_EQ(app.editor->caret, 3u);
    run({event::Text{"c"}});
    EXPECT_EQ(text(), "ab\nc") << "the caret follows the line break";

    begin("B2", "=A1:A3*2");
    key(Key::Enter, CTRL_SHIFT);
    EXPECT_FALSE(app.editor);
    // The journal shows that the formula was entered as an array.
    EXPECT_EQ(last("cell.set")["array"], true);
    EXPECT_EQ(active(), "B2");

    begin("B2:C3", "7");
    key(Key::Enter, CTRL);
    EXPECT_FALSE(app.editor);
    // C3 is the far corner of the selected range, so Ctrl+Enter filled the range and not just the
    // active cell, which stays active.
    EXPECT_EQ(cell("C3"), 7.0);
    EXPECT_EQ(active(), "B2");

    begin("B2", "x");
    key(Key::Enter, SHIFT);
    EXPECT_EQ(active(), "B1");
    begin("B2", "y");
    key(Key::Tab, SHIFT);
    EXPECT_EQ(active(), "A2");
}

TEST_F(EditorWidget, EscapeCancelsWithShiftButNotWithCtrl) {
    begin("B2", "abc");
    key(Key::Escape, CTRL);
    EXPECT_EQ(text(), "abc");
    key(Key::Escape, SHIFT);
    EXPECT_FALSE(app.editor);
    EXPECT_EQ(cell("B2"), nullptr);
}

TEST_F(EditorWidget, WideCharactersSurviveACommit) {
    // The emoji lies beyond the 16-bit range and would be lost if any step between typing and
    // commit cut characters to 16 bits.
    begin("B2", "😀");
    run({event::Text{"日"}});
    key(Key::Enter);
    EXPECT_EQ(cell("B2"), "😀日");
}

TEST_F(EditorWidget, TheOtherEditorsEntryIsLeftAlone) {
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B2"}}));
    // True makes this an entry of the formula bar. The in-cell widget, drawn all the same, must
    // leave both events in the queue.
    app.begin_edit("abc", true);
    ctx.request_focus("orlith.formula_bar");
    run({event::KeyEvent{.key = Key::Enter, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}}, event::Text{"d"}});
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(ctx.input.events.size(), 2u);
}

TEST_F(EditorWidget, TypingInTheFrameAnEntryBeginsFollowsItsStartText) {
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B2"}}));
    app.begin_edit("a", false);
    ctx.request_focus(CELL_EDITOR_ID);
    // No empty frame comes first, unlike in begin(): both letters arrive in the frame that first
    // shows the entry, and must land after its "a", not before it.
    run({event::Text{"b"}, event::Text{"c"}});
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(app.editor->caret, 3u);
}

TEST_F(EditorWidget, ReferencesAreColouredAndF4AnchorsTheOneAtTheCaret) {
    begin("C1", "=A1+B1");
    // Finds a painted run with exactly this text, so it also shows that each reference is drawn as
    // a run of its own. With no such run it gives the default colour.
    const auto colour_of = [&](std::string_view text) {
        for (const auto& s : painter.shapes())
            if (const auto* t = std::get_if<shape::Text>(&s.kind); t && t->text == text) return t->color;
        return orlith_ui::gui::Rgba{};
    };
    EXPECT_EQ(colour_of("A1"), orlith_ui::editor::REF_COLORS[0]);
    EXPECT_EQ(colour_of("B1"), orlith_ui::editor::REF_COLORS[1]);
    // The caret stands right after B1, which counts as being at it. The two dollar signs move the
    // caret from 6 to 8.
    key(Key::F4);
    EXPECT_EQ(text(), "=A1+$B$1");
    EXPECT_EQ(app.editor->caret, 8u);
    key(Key::F4, CTRL);
    EXPECT_EQ(text(), "=A1+$B$1") << "Ctrl+F4 is not the editor's";
    run({event::Text{"+"}});
    key(Key::F4);
    EXPECT_EQ(text(), "=A1+$B$1+") << "no reference at the caret";
}

TEST_F(EditorWidget, SuggestionsFollowTheTypedNameAndTakeTabAndEscape) {
    // The last letter is typed in a frame of its own, so the list comes from typing and not from
    // the start text.
    const auto typed_su = [&] {
        begin("B2", "=s");
        run({event::Text{"u"}});
        ASSERT_TRUE(app.editor);
        ASSERT_FALSE(app.editor->suggestions.empty());
        EXPECT_LE(app.editor->suggestions.size(), 12u);
        for (const std::string& name : app.editor->suggestions) EXPECT_TRUE(name.starts_with("SU")) << name;
    };
    typed_su();
    key(Key::Escape);
    ASSERT_TRUE(app.editor) << "the first Escape closes the list";
    EXPECT_TRUE(app.editor->suggestions.empty());
    key(Key::Escape);
    EXPECT_FALSE(app.editor);

    typed_su();
    const std::string first = app.editor->suggestions.front();
    key(Key::Up);
    EXPECT_EQ(app.editor->choice, app.editor->suggestions.size() - 1) << "Up from the first wraps to the last";
    // Down wraps from the last name back to the first, so Tab takes the name remembered above.
    key(Key::Down);
    key(Key::Tab);
    EXPECT_EQ(text(), "=" + first + "(");
    // The = and the parenthesis add two to the name's length.
    EXPECT_EQ(app.editor->caret, first.size() + 2);

    typed_su();
    key(Key::Enter);
    EXPECT_FALSE(app.editor);
    EXPECT_EQ(last("cell.set")["input"], "=su") << "Enter commits the typed text";

    begin("B2", "=su");
    EXPECT_FALSE(app.editor->suggestions.empty()) << "typed into the grid in one go";
    begin("B2", "=1");
    EXPECT_TRUE(app.editor->suggestions.empty());
}

TEST_F(EditorWidget, SpanishSuggestionsUseSpanishNames) {
    begin("B2", "=su");
    // Set after the first frame, so the list offered until now follows the former locale; typing
    // "m" builds it again with Spanish names.
    app.editor->locale = orlith_formula::input::FormulaLocale::Spanish;
    run({event::Text{"m"}});
    const auto& offered = app.editor->suggestions;
    EXPECT_NE(std::find(offered.begin(), offered.end(), "SUMA"), offered.end());
}
