// Pop-ups and the keyboard, through real X keys and clicks: a closed pop-up gives
// the keys back at once, looking at a filter changes nothing, a message box and
// the innermost menu take Escape first, and a note takes Enter as a line break.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "launcher.h"
#include "services/spawn.h"
#include "orlith_test.h"
#include "shown.h"

using nlohmann::json;
using orlith_e2e::Agent;
using orlith_e2e::entry_of;
using orlith_e2e::menu_in;
using orlith_e2e::settled_menu;

namespace {

// The row of the ribbon's big buttons: under the 28-high title bar and the tab row.
constexpr double BIG_BUTTON_Y = 28 + 70;

// orlith with `args`, its window found on the X server, driven by xdotool.
class OrlithPopupKeys : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        ORLITH_E2E_NEEDS(orlith::services::on_path("xdotool"), "xdotool is not installed (scripts/setup)");
    }

    void start(const std::vector<std::string>& args) {
        OrlithTest::start(args);
        if (HasFatalFailure()) return;
        focus_grid();
        const auto found = x.wait_window(orlith->process().pid(), std::chrono::seconds(5));
        ASSERT_TRUE(found);
        window = found->id;
    }

    // Real keys, as xdotool names them ("ctrl+n", "Escape", "x").
    void keys(const std::string& names) const {
        EXPECT_EQ(std::system(("xdotool key --delay 40 " + names).c_str()), 0) << names;
    }

    // A real click at (x, y) of the window.
    void click(double px, double py) const {
        const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " +
                                    std::to_string(int(px)) + " " + std::to_string(int(py)) + " click 1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    void click(const json& r) const {
        click(r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2);
    }

    // Rests the real pointer at (x, y) of the window.
    void point(double px, double py) const {
        const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " +
                                    std::to_string(int(px)) + " " + std::to_string(int(py));
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    json document() { return agent->ask("command", {{"command", "document.inspect"}})["result"]; }
    json value_of(const std::string& cell) { return agent->ask("cell.get", {{"cell", cell}})["result"]["value"]; }
    std::size_t undo_steps() { return document()["undo"].size(); }

    // Waits until the undo list holds `steps` entries; the count then.
    std::size_t undo_steps_until(std::size_t steps) {
        return agent->ask_until("command", {{"command", "document.inspect"}}, [&](const json& got) {
            return got["undo"].size() == steps;
        })["undo"].size();
    }

    // The Gradebook's Essay arrow clicked: the filter menu once it stands still.
    json open_essay_filter() {
        // B and C are as wide, so B's right edge lies halfway between their centres.
        const json b = agent->ask("ui.cell.click", {{"cell", "B2"}})["result"];
        const json c = agent->ask("ui.cell.click", {{"cell", "C2"}})["result"];
        agent->active_cell_until("C2");
        const json b10 = agent->ask("ui.cell.click", {{"cell", "B10"}})["result"];
        agent->active_cell_until("B10");
        const double right = (b["x"].get<double>() + c["x"].get<double>()) / 2;
        const double row = (b10["y"].get<double>() - b["y"].get<double>()) / 8;
        click(right - 9, b["y"].get<double>() - row);
        return settled_menu(*agent, "filter_menu");
    }

    void wait_menu_gone(const std::string& name) {
        agent->inspect_until([&](const json& seen) { return menu_in(seen, name).is_null(); });
    }

    orlith_e2e::XSession x;
    unsigned long window = 0;
};

}  // namespace

// --sample grades, the Essay arrow, then Escape or Apply: Ctrl+B and Ctrl+Z act on the
// sheet at once, Ctrl+N opens a new workbook, and what is typed then goes into it.
TEST_F(OrlithPopupKeys, AClosedFilterMenuGivesTheShortcutsBackAtOnce) {
    for (const char* how : {"Escape", "Apply"}) {
        SCOPED_TRACE(how);
        start({"--sample", "grades"});
        const json menu = open_essay_filter();
        ASSERT_FALSE(menu.is_null()) << "no filter menu";
        if (std::string(how) == "Escape") {
            keys("Escape");
        } else {
            ASSERT_FALSE(entry_of(menu, "Apply").is_null()) << menu;
            click(entry_of(menu, "Apply")["rect"]);
        }
        wait_menu_gone("filter_menu");
        const std::size_t before = undo_steps_until(std::string(how) == "Apply" ? 1 : 0);

        keys("ctrl+b");
        EXPECT_EQ(undo_steps_until(before + 1), before + 1) << "Ctrl+B made no bold";
        keys("ctrl+z");
        EXPECT_EQ(undo_steps_until(before), before) << "Ctrl+Z undid nothing";
        keys("ctrl+n");
        const json seen =
            agent->inspect_until([](const json& now) { return now["documents"].size() == 2; });
        ASSERT_EQ(seen["documents"].size(), 2u) << "Ctrl+N opened no workbook";
        keys("x Return y Return");
        EXPECT_EQ(agent->value_until("A2", "y"), "y");
        EXPECT_EQ(value_of("A1"), "x");
        ASSERT_EQ(agent->ask("command", {{"command", "window.activate"}, {"params", {{"index", 0}}}})["ok"], true);
        agent->inspect_until([](const json& now) { return now["activeDocument"] == 0; });
        EXPECT_EQ(value_of("A2"), "Amara Okafor");
        EXPECT_EQ(value_of("A3"), "Bruno Keller");
    }
}

// The Gradebook's table has no sheet filter: opening and closing the Essay menu leaves
// the workbook unchanged; Apply changes it, with its undo entry.
TEST_F(OrlithPopupKeys, OnlyAnAppliedFilterMarksTheWorkbookChanged) {
    start({"--sample", "grades"});
    ASSERT_FALSE(open_essay_filter().is_null()) << "no filter menu";
    keys("Escape");
    wait_menu_gone("filter_menu");
    const json looked = document();
    EXPECT_EQ(looked["dirty"], false) << looked["undo"];
    EXPECT_TRUE(looked["undo"].empty()) << looked["undo"];

    const json menu = open_essay_filter();
    ASSERT_FALSE(entry_of(menu, "Apply").is_null()) << menu;
    click(entry_of(menu, "Apply")["rect"]);
    wait_menu_gone("filter_menu");
    EXPECT_EQ(undo_steps_until(1), 1u);
    EXPECT_EQ(document()["dirty"], true);
}

// A box that refuses an entry takes the keys: Enter is its OK, Escape closes it and
// leaves the entry behind it open; a second Escape cancels the entry.
TEST_F(OrlithPopupKeys, AMessageBoxTakesEnterAndEscapeBeforeTheEntryBehindIt) {
    struct Case {
        const char* why;
        const char* command;
        json params;
        const char* text;
    };
    const Case cases[] = {
        {"protected sheet", "review.protectSheet", json::object(), "protected sheet"},
        {"validation refusal", "data.validation",
         {{"range", "A1"}, {"type", "whole"}, {"operator", "between"}, {"formula1", "1"}, {"formula2", "9"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start({});
        ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "5"}})["ok"], true);
        const json set = agent->ask("command", {{"command", c.command}, {"params", c.params}});
        ASSERT_EQ(set["ok"], true) << set;
        const auto message_shown = [&] {
            return agent->inspect_until([](const json& seen) { return !seen["message"].is_null(); })["message"];
        };
        keys("4 2 Return");
        const json message = message_shown();
        ASSERT_FALSE(message.is_null()) << "no message box";
        EXPECT_NE(message["text"].get<std::string>().find(c.text), std::string::npos) << message;

        keys("Return");
        json seen = agent->inspect_until([](const json& now) { return now["message"].is_null(); });
        EXPECT_TRUE(seen["message"].is_null()) << "Enter did not close the box";
        const bool entry_behind = !seen["editor"].is_null();
        if (entry_behind) {
            keys("Return");
            ASSERT_FALSE(message_shown().is_null()) << "the entry behind was refused again";
        } else {
            keys("4 2 Return");
            ASSERT_FALSE(message_shown().is_null());
        }
        keys("Escape");
        seen = agent->inspect_until([](const json& now) { return now["message"].is_null(); });
        EXPECT_TRUE(seen["message"].is_null()) << "Escape did not close the box";
        EXPECT_EQ(seen["editor"].is_null(), !entry_behind) << "the first Escape touched the entry behind";
        EXPECT_EQ(value_of("A1"), 5);
    }
}

// Home › Conditional Formatting › Color Scales open under the resting pointer: one Escape
// closes the submenu, which stays shut, and the next closes the menu.
TEST_F(OrlithPopupKeys, EscapeClosesTheInnermostSubmenuFirst) {
    start({});
    const double width = agent->ask("ui.inspect")["result"]["window"][0].get<double>();
    double cf_x = -1;
    for (double px = width - 20; px > width / 3 && cf_x < 0; px -= 16)
        if (orlith_e2e::tooltip_at(*agent, px, BIG_BUTTON_Y).starts_with("Conditional Formatting")) cf_x = px;
    ASSERT_GT(cf_x, 0) << "no Conditional Formatting button";
    click(cf_x, BIG_BUTTON_Y);
    const json menu = settled_menu(*agent, "ribbon.cf_menu");
    const json scales = entry_of(menu, "Color Scales");
    ASSERT_FALSE(scales.is_null()) << menu;
    point(scales["rect"][0].get<double>() + 20, scales["rect"][1].get<double>() + scales["rect"][3].get<double>() / 2);
    const auto submenu_open = [](const json& seen) {
        return !entry_of(menu_in(seen, "ribbon.cf_menu"), "Green - Yellow - Red").is_null();
    };
    ASSERT_TRUE(submenu_open(agent->inspect_until(submenu_open))) << "the submenu did not open";

    keys("Escape");
    json seen = agent->inspect_until([&](const json& now) { return !submenu_open(now); });
    EXPECT_FALSE(submenu_open(seen)) << "one Escape left the submenu open";
    EXPECT_FALSE(menu_in(seen, "ribbon.cf_menu").is_null()) << "the menu went with its submenu";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(submenu_open(agent->ask("ui.inspect")["result"])) << "the resting pointer opened it again";
    keys("Escape");
    wait_menu_gone("ribbon.cf_menu");
    EXPECT_TRUE(menu_in(agent->ask("ui.inspect")["result"], "ribbon.cf_menu").is_null());
}

// Shift+F2 on B5 holding 50: Enter in New Note breaks the line and nothing reaches B5;
// Ctrl+Enter makes the note.
TEST_F(OrlithPopupKeys, EnterInANoteBreaksTheLineAndCtrlEnterMakesTheNote) {
    start({});
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "B5"}, {"input", "50"}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B5"}})["ok"], true);
    agent->active_cell_until("B5");
    keys("shift+F2");
    const json dialog =
        agent->inspect_until([](const json& seen) { return seen["dialog"].is_object() && seen["dialog"]["name"] == "note"; })
            ["dialog"];
    ASSERT_TRUE(dialog.is_object()) << "no New Note";
    keys("ctrl+a o n e Return t w o Return");
    json seen = agent->inspect_until([](const json& now) {
        return now["dialog"].is_object() && now["dialog"]["values"]["text"] == "one\ntwo\n";
    });
    ASSERT_TRUE(seen["dialog"].is_object()) << "Enter closed the note";
    EXPECT_EQ(seen["dialog"]["values"]["text"], "one\ntwo\n");
    EXPECT_TRUE(seen["editor"].is_null()) << "the typing opened B5's editor";

    keys("BackSpace ctrl+Return");
    seen = agent->inspect_until([](const json& now) { return now["dialog"].is_null(); });
    EXPECT_TRUE(seen["dialog"].is_null()) << "Ctrl+Enter did not make the note";
    const json b5 = agent->ask("cell.get", {{"cell", "B5"}})["result"];
    EXPECT_EQ(b5["value"], 50);
    EXPECT_NE(b5["comment"].dump().find("one\\ntwo"), std::string::npos) << b5["comment"];
}
