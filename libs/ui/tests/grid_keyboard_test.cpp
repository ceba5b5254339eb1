#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "grid_frame_fixture.h"
#include "held_modifiers.h"
#include "orlith_ui/dialogs/dialog.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;
using orlith_ui::gui::Modifiers;
namespace event = orlith_ui::gui::event;

using namespace held;
constexpr Modifiers ALT_GR = CTRL_ALT;

// The grid's keys through whole grid frames, the events read before the next frame.
class GridKeyboard : public GridFrame {
protected:
    void SetUp() override {
        select("B2");
        ctx.focus = "grid";
    }
    void select(const char* range) { ASSERT_TRUE(app.session.run("selection.set", {{"range", range}})); }
    void set(const char* cell, const char* input) { ASSERT_TRUE(app.run("cell.set", {{"cell", cell}, {"input", input}})); }
    json value_of(const char* cell) {
        auto got = app.session.run("cell.get", {{"cell", cell}});
        return got ? got->value("value", json()) : json();
    }
    void key(Key k, Modifiers held = NONE) {
        ctx.input.events.emplace_back(event::KeyEvent{k, true, false, held, k});
        ctx.input.events.emplace_back(event::KeyEvent{k, false, false, held, k});
    }
    void text(const char* typed) { ctx.input.events.emplace_back(event::Text{typed}); }
    // A grid frame; the events it left for the widgets after it are kept in `left`.
    void grid_frame() {
        painter = orlith_ui::gui::Painter(REGION);
        orlith_ui::grid::frame(app, ctx, REGION, painter);
        left = std::exchange(ctx.input.events, {});
        ctx.memory.end_frame();
        ctx.input.time += 1.0 / 60;
    }
    std::vector<orlith_ui::gui::Event> left;
};

TEST_F(GridKeyboard, TypingBeginsAnEntryWithWhatWasTyped) {
    struct Case {
        std::string name;
        std::vector<orlith_ui::gui::Event> events;
        std::optional<std::string> entry;
    };
    const std::vector<Case> cases = {
        {"a", {event::Text{"a"}}, "a"},
        {"Ctrl+A then a", {event::KeyEvent{Key::A, true, false, CTRL, Key::A}, event::Text{"a"}}, std::nullopt},
        {"é with Alt", {event::KeyEvent{Key::E, true, false, ALT, Key::E}, event::Text{"é"}}, "é"},
        {"é with AltGr", {event::KeyEvent{Key::Num2, true, false, ALT_GR, Key::Num2}, event::Text{"é"}}, "é"},
        {"a bell", {event::Text{"a\x07"}}, std::nullopt},
        {"a C1 control", {event::Text{"\xc2\x85"}}, std::nullopt},
        {"Shift+Space", {event::KeyEvent{Key::Space, true, false, SHIFT, Key::Space}, event::Text{" "}}, std::nullopt},
    };
    for (const Case& c : cases) {
        app.cancel_edit();
        select("B2");
        ctx.focus = "grid";
        ctx.input.events = c.events;
        grid_frame();
        ASSERT_EQ(app.editor.has_value(), c.entry.has_value()) << c.name;
        if (!app.editor) continue;
        EXPECT_EQ(app.editor->text, *c.entry) << c.name;
        EXPECT_EQ(app.editor->caret, 1u) << c.name;
        EXPECT_TRUE(app.editor->enter_mode) << c.name;
        EXPECT_EQ(app.editor->cell.a1(), "B2") << c.name;
        EXPECT_EQ(ctx.focus, "orlith.cell_editor") << c.name;
    }
}

TEST_F(GridKeyboard, TheEntryTakesOnlyTheEventsAfterTheFirstCharacter) {
    text("a");
    text("b");
    key(Key::Enter);
    grid_frame();
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->text, "a");
    ASSERT_EQ(left.size(), 3u);  // "b", then Enter's press and release for the editor
    EXPECT_EQ(std::get<event::Text>(left[0]).text, "b");
    EXPECT_EQ(value_of("B2"), json());  // Enter never reached the grid
}

TEST_F(GridKeyboard, BackspaceClearsAndOpensASingleCellEmpty) {
    set("B2", "7");
    key(Key::Backspace);
    grid_frame();
    EXPECT_EQ(value_of("B2"), json());
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->text, "");
    app.cancel_edit();

    set("C3", "8");
    select("B2:C3");
    key(Key::Backspace);
    frame();
    EXPECT_EQ(value_of("C3"), json());
    EXPECT_FALSE(app.editor);
}

TEST_F(GridKeyboard, EnterAfterACopyPastesAndEndsTheCopy) {
    set("A1", "3");
    select("A1");
    ctx.input.events.emplace_back(event::Copy{});
    frame();
    ASSERT_TRUE(app.session.clipboard);
    select("B2");
    key(Key::Enter);
    grid_frame();
    EXPECT_EQ(value_of("B2"), 3.0);
    EXPECT_FALSE(app.session.clipboard);
    EXPECT_TRUE(app.grid.reveal_active);
    frame();
    key(Key::Enter);
    frame();
    EXPECT_EQ(doc().sel.active.a1(), "B3");  // nothing waits now: Enter moves
}

TEST_F(GridKeyboard, EscapeForgetsTheCopiedCellsAndThePainterCopy) {
    set("A1", "3");
    ASSERT_TRUE(app.session.run("edit.copy", json::object()));
    app.session.painter.emplace();
    key(Key::Escape);
    frame();
    EXPECT_FALSE(app.session.clipboard);
    EXPECT_FALSE(app.session.painter);
}

TEST_F(GridKeyboard, PasteAndShortcutEventsReachTheirCommands) {
    ctx.input.events.emplace_back(event::Paste{"pasted"});
    frame();
    EXPECT_EQ(value_of("B2"), "pasted");
    key(Key::Z, CTRL);
    frame();
    EXPECT_EQ(value_of("B2"), json());
    key(Key::F2);
    grid_frame();
    ASSERT_TRUE(app.editor);
    EXPECT_FALSE(app.editor->enter_mode);
}

TEST_F(GridKeyboard, KeysWaitWhileSomethingElseHoldsTheKeyboard) {
    set("B2", "7");
    const auto press_delete = [&] {
        key(Key::Delete);
        frame();
        return value_of("B2") == json();
    };
    app.dialog.emplace();
    EXPECT_FALSE(press_delete());
    app.dialog.reset();
    app.message = orlith_ui::Message{"Plenara Zarara", "Shown"};
    EXPECT_FALSE(press_delete());
    app.message.reset();
    ctx.focus = "imgui:1a2b";
    EXPECT_FALSE(press_delete());
    ctx.focus = "grid";
    key(Key::F8, ALT);  // the macros dialog opens and takes the Delete after it
    EXPECT_FALSE(press_delete());
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "macros");
    app.dialog.reset();
    ctx.input.events.emplace_back(event::KeyEvent{Key::Delete, false, false, NONE, Key::Delete});
    frame();
    EXPECT_EQ(value_of("B2"), 7.0);  // a release alone
    EXPECT_TRUE(press_delete());
}

TEST_F(GridKeyboard, TheGridTakesTheKeyboardBackAndOnAClick) {
    ctx.focus = "orlith.cell_editor";  // its entry was committed
    frame();
    EXPECT_EQ(ctx.focus, "grid");
    ctx.focus.clear();
    frame();
    EXPECT_EQ(ctx.focus, "grid");

    ctx.focus = "imgui:1a2b";
    const auto cell = app.last_geo->cell_rect(*doc().wb->sheet(0), 4, 4);
    pointer_at(cell.min.x + 5, cell.min.y + 5);
    button(cell.min.x + 5, cell.min.y + 5, true);
    button(cell.min.x + 5, cell.min.y + 5, false);
    frame();
    EXPECT_EQ(ctx.focus, "grid");
}

}  // namespace
