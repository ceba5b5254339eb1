/*
 * Hands key presses straight to the ribbon's shortcut handler, without drawing a frame, and checks
 * the effect on the app: cell values after undo and redo, commands run, dialogs opened, and the
 * entry typed for today's date. State carries over between the cases of a table, so the loops
 * reset the message and dialog or cancel the edit themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "held_modifiers.h"
#include "orlith_core/clock.h"
#include "orlith_ui/ribbon/shortcut.h"

namespace {

using namespace std::chrono;
using nlohmann::json;
using orlith_core::date::ScopedClock;
using orlith_ui::gui::Key;
using orlith_ui::gui::Modifiers;

using namespace held;

class RibbonShortcut : public Controller {
protected:
    void press(Key key, Modifiers held) { orlith_ui::ribbon::shortcut(app, key, held); }
    void set(const char* cell, const char* input) { ASSERT_TRUE(app.run("cell.set", {{"cell", cell}, {"input", input}})); }
    // A failed cell.get and a result without a value both come back as null, which is also how an
    // emptied cell reads after an undo.
    json value_of(const char* cell) {
        auto got = app.session.run("cell.get", {{"cell", cell}});
        return got ? got->value("value", json()) : json();
    }
    // The command ran: journaled, or refused with an alert naming it while it has not landed.
    bool ran(const std::string& id) const {
        // Looks at the newest journal entry alone, so ask straight after the press, before another
        // command is run.
        const auto& journal = app.session.journal;
        if (!journal.empty() && journal.back().first == id) return true;
        return app.message && app.message->second.find(id) != std::string::npos;
    }
};

TEST_F(RibbonShortcut, UndoAndRedoFollowShift) {
    set("A1", "5");
    // A1 goes from 5 to empty with Ctrl+Z and back to 5 with Ctrl+Shift+Z. The second round
    // repeats this with Ctrl+Y, so both redo keys are covered.
    press(Key::Z, CTRL);
    EXPECT_EQ(value_of("A1"), json());
    EXPECT_TRUE(app.grid.reveal_active);
    press(Key::Z, CTRL_SHIFT);
    EXPECT_EQ(value_of("A1"), 5.0);
    press(Key::Z, CTRL);
    press(Key::Y, CTRL);
    EXPECT_EQ(value_of("A1"), 5.0);
}

TEST_F(RibbonShortcut, KeysRunTheirCommandOrOpenTheirDialog) {
    struct Case {
        Key key;
        Modifiers held;
        std::string command;  // empty: none
        std::string dialog;   // empty: none
        std::string tab = "";
    };
    // Shift changes the meaning of a key: Ctrl+0 hides columns and Ctrl+Shift+0 unhides them,
    // while Ctrl+= does nothing and Ctrl+Shift+= opens insertCells. H and F share one dialog and
    // differ in its tab.
    const std::vector<Case> cases = {
        {Key::Equals, CTRL, "", ""},
        {Key::Equals, CTRL_SHIFT, "", "insertCells"},
        {Key::Num0, CTRL_SHIFT, "home.unhideColumns", ""},
        {Key::Num0, CTRL, "home.hideColumns", ""},
        {Key::H, CTRL, "", "find", "Replace"},
        {Key::F, CTRL, "", "find", "Find"},
        {Key::P, CTRL, "file.print", ""},
        {Key::Q, CTRL, "", ""},
    };
    for (const Case& c : cases) {
        app.message.reset();
        app.dialog.reset();
        press(c.key, c.held);
        if (c.command.empty()) EXPECT_FALSE(app.message) << static_cast<int>(c.key);
        else EXPECT_TRUE(ran(c.command)) << c.command;
        ASSERT_EQ(app.dialog.has_value(), !c.dialog.empty()) << static_cast<int>(c.key);
        if (app.dialog) {
            EXPECT_EQ(app.dialog->kind, c.dialog);
            EXPECT_EQ(app.dialog->tab, c.tab);
        }
    }
}

TEST_F(RibbonShortcut, CtrlSemicolonTypesTodayByTheLocalClock) {
    struct Case {
        sys_seconds now;
        seconds offset;
        bool date1904;
        std::string entry;
    };
    // The third case is 12:00 plus 11:30, so 23:30 UTC on January 1. One hour of offset makes that
    // 00:30 on January 2, and the entry must follow the local day.
    const sys_seconds noon = sys_days(year(2024) / January / 1) + hours(12);
    const std::vector<Case> cases = {
        {noon, seconds(0), false, "1/1/2024"},
        {noon, seconds(0), true, "1/1/2024"},
        {noon + hours(11) + minutes(30), hours(1), false, "1/2/2024"},  // 23:30 UTC, an hour east
        {noon + hours(11) + minutes(30), hours(0), true, "1/1/2024"},
    };
    for (const Case& c : cases) {
        const ScopedClock clock(c.now, c.offset);
        // The date system must not alter the entry, which is text: noon on January 1 gives
        // 1/1/2024 under both systems.
        doc().wb.make_mut().date_system =
            c.date1904 ? orlith_core::date::DateSystem::D1904 : orlith_core::date::DateSystem::D1900;
        press(Key::Semicolon, CTRL);
        ASSERT_TRUE(app.editor);
        EXPECT_EQ(app.editor->text, c.entry);
        EXPECT_TRUE(app.editor->enter_mode);
        // Closes the entry, so that the next press begins a new one and does not meet an open
        // editor.
        app.cancel_edit();
    }
}

}  // namespace
