/*
 * Drives the formula bar with synthetic clicks and keys and checks the name box, the buttons and
 * editing inside the formula box. run() hands the events to the bar for one frame and notes where
 * the bar was drawn, how wide it was and which events it left; the click and key helpers are built
 * on it. Click positions are reckoned from that origin and width, so a frame has to be drawn
 * before the first click, which the constructor does. Commands and dialogs arrive in routes as
 * text, and app.editor holds the edit in progress.
 */
#include <string>
#include <utility>
#include <vector>

#include "held_modifiers.h"
#include "orlith_ui/formula_bar/formula_bar.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"
#include "widget_frames.h"

using nlohmann::json;
using orlith_ui::gui::Event;
using orlith_ui::gui::Modifiers;
using orlith_ui::gui::PointerButton;
namespace event = orlith_ui::gui::event;

namespace {

using namespace held;

// The formula bar of a controller over a new workbook, in headless frames; what it
// runs and opens is recorded.
class FormulaBar : public WidgetFrames {
protected:
    FormulaBar() : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
        // Each entry is the route, the id and the parameters joined by spaces, so a test can
        // compare the whole call as one string.
        app.on_route = [this](std::string_view route, std::string_view id, const json& params) {
            routes.push_back(std::string(route) + " " + std::string(id) + " " + params.dump());
        };
        run();
    }

    // One frame with these events, as synthetic input gives them.
    void run(std::vector<Event> events = {}) {
        frame([&](orlith_ui::gui::Surface) {
            ctx.input.events = std::move(events);
            // Read before show(), which moves the cursor down past the bar.
            const ImVec2 at = ImGui::GetCursorScreenPos();
            origin = {at.x, at.y};
            width = ImGui::GetContentRegionAvail().x;
            orlith_ui::formula_bar::show(app, ctx);
            // What is still in the list after show() is what the bar did not take for itself; the
            // name box test looks here for a stray Enter.
            left_over = ctx.input.events;
        });
    }
    // Press and release go in separate frames, with the pointer state changed to match before
    // each.
    void press(float x, float y) {
        pointer(x, y, true);
        run({event::Button{x, y, PointerButton::Primary, true, {}}});
        pointer(x, y, false);
        run({event::Button{x, y, PointerButton::Primary, false, {}}});
    }
    void key(orlith_ui::gui::Key k, Modifiers modifiers = NONE) {
        run({event::KeyEvent{.key = k, .pressed = true, .repeat = false, .modifiers = modifiers, .physical = {}}});
    }
    // Clicks the name box, selects its text, types `text` and presses Enter.
    void name_box(const std::string& text) {
        // Where the box's text field ends in the window (the grid's top less 36), below the text's line.
        press(origin.x + 67, origin.y + 19);
        // Selecting the old text first makes the typed text replace it instead of being added to
        // it.
        key(Key::A, CTRL);
        run({event::Text{text}});
        key(Key::Enter);
    }
    // The formula box's content area and the expand button.
    void click_formula_box() { press(origin.x + 300, origin.y + 15); }
    // Reckoned from the right edge, using the width seen in the last frame.
    void click_expand() { press(origin.x + width - 8 - 10, origin.y + 3 + 12); }

    // With no editor open this gives "(closed)", so one comparison covers both the text and
    // whether an edit is under way.
    std::string text() const { return app.editor ? app.editor->text : "(closed)"; }
    std::string active() { return app.session.active_doc()->sel.active.a1(); }
    json set(const std::string& a1, const std::string& input) {
        return app.session.run("cell.set", {{"cell", a1}, {"input", input}}).value();
    }

    orlith_ui::SheetApp app;
    std::vector<std::string> routes;
    std::vector<Event> left_over;
    orlith_ui::gui::Vec2 origin;
    float width = 0;
};

bool holds_enter(const std::vector<Event>& events) {
    for (const Event& e : events)
        if (const auto* k = std::get_if<event::KeyEvent>(&e); k && k->key == orlith_ui::gui::Key::Enter) return true;
    return false;
}

}  // namespace

TEST_F(FormulaBar, NameBoxGoesToAReferenceAndTheEnterGoesNoFurther) {
    name_box("B5");
    EXPECT_EQ(routes, (std::vector<std::string>{"run_command edit.goTo {\"reference\":\"B5\"}"}));
    EXPECT_EQ(active(), "B5");
    EXPECT_FALSE(holds_enter(left_over)) << "the grid must not also move on this Enter";
    EXPECT_FALSE(app.name_box_edit);
    EXPECT_TRUE(app.grid.reveal_active);
}

TEST_F(FormulaBar, NameBoxRunsNothingForBlanksOrTheShownText) {
    // "A1" is what the box already shows for the active cell, so entering it again is no request
    // to go anywhere; blanks count as no entry. Either way the box's edit ends.
    for (const std::string typed : {"   ", "A1"}) {
        name_box(typed);
        EXPECT_TRUE(routes.empty()) << "'" << typed << "'";
        EXPECT_FALSE(app.name_box_edit);
    }
}

TEST_F(FormulaBar, NameBoxDefinesOtherTextAsANameAndShowsARefusal) {
    // "Totals" is no cell reference, so the text is taken as a new name instead of a place to go
    // to.
    name_box("Totals");
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0], "run_command formulas.defineName {\"name\":\"Totals\"}");
    EXPECT_FALSE(app.message);
    ASSERT_EQ(app.session.active_doc()->wb->names.size(), 1u);
    EXPECT_EQ(app.session.active_doc()->wb->names[0].name, "Totals");

    // A name cannot hold a space. The refusal reaches the user as a message, and the workbook
    // keeps just the one name from before.
    name_box("Net Sales");
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Plenara Zarara");
    EXPECT_EQ(app.message->second, "The name that you entered is not valid.");
    EXPECT_EQ(app.session.active_doc()->wb->names.size(), 1u);
}

TEST_F(FormulaBar, ExpandAndInsertFunctionButtons) {
    click_expand();
    EXPECT_TRUE(app.state.formula_bar_expanded);
    run();
    float height = 0;
    // Drawn without run(), which does not measure the height: here it is how far show() moves the
    // cursor down.
    frame([&](orlith_ui::gui::Surface) {
        const float top = ImGui::GetCursorScreenPos().y;
        orlith_ui::formula_bar::show(app, ctx);
        height = ImGui::GetCursorScreenPos().y - top;
    });
    EXPECT_GE(height, 72) << "42 points taller than the collapsed bar";
    click_expand();
    EXPECT_FALSE(app.state.formula_bar_expanded);

    press(origin.x + 8 + 118 + 8 + 2 * 26 + 13, origin.y + 3 + 12);
    EXPECT_EQ(routes, (std::vector<std::string>{"open_dialog insertFunction {}"}));
}

TEST_F(FormulaBar, AClickIntoTheFormulaBoxEditsThereAndF4Anchors) {
    set("C1", "=A1+B1");
    // The click edits the active cell, so C1 has to be selected first.
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "C1"}}));
    click_formula_box();
    ASSERT_TRUE(app.editor);
    EXPECT_TRUE(app.editor->in_formula_bar);
    run();
    // Home and two steps right put the caret behind "=A", inside the first reference, so F4
    // anchors A1 and leaves B1 alone.
    key(Key::Home);
    key(Key::Right);
    key(Key::Right);
    key(Key::F4);
    EXPECT_EQ(text(), "=$A$1+B1");
    // F4 goes round in four steps: the press above gave $A$1, and three more come back to the
    // plain A1.
    for (int i = 0; i < 3; ++i) key(Key::F4);
    EXPECT_EQ(text(), "=A1+B1");
    // Were the arrow handled as in the grid, the selection would move from C1 to D1.
    key(Key::Right);
    EXPECT_EQ(active(), "C1") << "in the formula bar the arrows move the caret";
    key(Key::Enter);
    EXPECT_EQ(text(), "(closed)");
}

TEST_F(FormulaBar, SpanishFormulasEditInSpanishAndCommitCanonical) {
    set("A1", "=SUM(1.5,A2)");
    // The formula was stored before the language changed; the editor shows it with SUMA, a decimal
    // comma and semicolons between arguments.
    app.state.language = orlith_ui::i18n::Language::Spanish;
    click_formula_box();
    EXPECT_EQ(text(), "=SUMA(1,5;A2)");
    run();
    // Committing the Spanish text unchanged must give back the stored formula exactly, with 1,5
    // read as 1.5.
    key(Key::Enter);
    EXPECT_EQ(text(), "(closed)");
    EXPECT_EQ(app.session.run("cell.get", {{"cell", "A1"}}).value()["formula"], "=SUM(1.5,A2)");
}
