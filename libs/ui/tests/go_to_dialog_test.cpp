/*
 * Runs the Go To dialog frame by frame, from opening to the selection it leaves. The fixture's
 * open brings the dialog up and empties the recorded routes, so a test sees just the commands its
 * own keys and clicks cause. Results are read from the dialog's values, the routes, the message
 * and the active cell.
 */
#include <string>
#include <vector>

#include "dialog_frames.h"

namespace {

using nlohmann::json;

class GoToWindow : public DialogWindow {
protected:
    void open() {
        // The reference passed here must not reach the box; the first test checks that the dialog
        // starts with an empty one.
        app.open_dialog("goTo", {{"reference", "ignored"}});
        settle();
        // Drops the routes recorded while opening, so exact comparisons hold.
        routes = json::array();
    }

    std::string active() const { return app.session.active_doc()->sel.active.a1(); }
};

TEST_F(GoToWindow, ConfirmedAtOnceSendsTheEmptyReference) {
    open();
    EXPECT_EQ(app.dialog->values, json({{"reference", ""}}));
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(routes, json::array({json::array({"run_command", "edit.goTo", {{"reference", ""}}})}));
    // The dialog closes even though the command fails, and the error is shown as a message.
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->second, "Reference isn't valid.");
}

TEST_F(GoToWindow, TypedReferenceAndEnterGoThere) {
    open();
    dialog_frame({orlith_ui::gui::event::Text{"B5"}});
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(active(), "B5");
    EXPECT_TRUE(app.grid.reveal_active);
    EXPECT_FALSE(app.message);
}

TEST_F(GoToWindow, DefinedNamesAreButtonsThatFillTheReference) {
    auto& names = app.session.active_doc()->wb.make_mut().names;
    names.push_back({.name = "Sales", .scope = {}, .formula = "Sheet1!$C$7", .comment = "", .hidden = false});
    names.push_back({.name = "_Hidden", .scope = 0, .formula = "Sheet1!$A$2", .comment = "", .hidden = true});
    open();
    const std::vector<std::string> buttons = labels("button");
    // Name buttons come before the dialog's other buttons, in the order the names were added,
    // hidden ones included.
    EXPECT_EQ(std::vector<std::string>(buttons.begin(), buttons.begin() + 2),
              (std::vector<std::string>{"Sales", "_Hidden"}));
    // The click only fills the box. The move happens on OK, which resolves Sales to Sheet1!$C$7
    // and selects C7.
    click("Sales");
    EXPECT_EQ(app.dialog->values["reference"], "Sales");
    click("OK");
    EXPECT_EQ(active(), "C7");
}

TEST_F(GoToWindow, SpecialHandsOverAndGoToDoesNotComeBack) {
    open();
    click("Special\u2026");
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "goToSpecial");
    // With no parent set, Escape closes everything instead of returning to Go To.
    EXPECT_FALSE(app.dialog->parent);
    EXPECT_EQ(routes.back(), json::array({"open_dialog", "goToSpecial", json::object()}));
    dialog_frame({press(Key::Escape)});
    EXPECT_FALSE(app.dialog);
}

}  // namespace
