// Input reaches exactly the target the user aims at, in the order it was given:
// a menu entry over the formula bar is the menu's alone, keys typed over an open
// menu never reach the cell behind it, Tab in a dialog moves to its next field,
// and keys typed faster than frames land in their own cells.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "controlled.h"
#include "dialog_probe.h"
#include "orlith_test.h"
#include "shown.h"
#include "user_input.h"
#include "x_input.h"

using nlohmann::json;
using orlith_e2e::Agent;
using orlith_e2e::centre_of_rect;
using orlith_e2e::entry_of;
using orlith_e2e::press_key;
using orlith_e2e::settled_menu;
using orlith_e2e::type_text;

namespace {

// The row of the ribbon's big buttons: under the 28-high title bar and the tab row.
constexpr double BIG_BUTTON_Y = 28 + 70;

json value_of(Agent& agent, const std::string& cell) { return agent.ask("cell.get", {{"cell", cell}})["result"]["value"]; }

// Frames run until the window has taken every key given so far: a request answered
// after the queued keys shows the grid at rest with no entry open.
json at_rest(Agent& agent) {
    return agent.inspect_until([](const json& seen) { return seen["editor"].is_null() && seen["grid"].is_array(); });
}

// The x of the ribbon's big button of that tooltip, found from the right end; negative when none.
double big_button_x(Agent& agent, const std::string& tooltip) {
    const double width = agent.ask("ui.inspect")["result"]["window"][0].get<double>();
    for (double x = width - 20; x > width / 2; x -= 16)
        if (orlith_e2e::tooltip_at(agent, x, BIG_BUTTON_Y).starts_with(tooltip)) return x;
    return -1;
}

// Ctrl+H, "abc" in Find what, Tab, "xyz": the Find dialog once Replace with holds it.
json find_typed_across_a_tab(Agent& agent) {
    press_key(agent, "H", {{"ctrl", true}});
    orlith_e2e::dialog_shown(agent, "find");
    type_text(agent, "abc");
    press_key(agent, "Tab");
    type_text(agent, "xyz");
    return agent.inspect_until([](const json& seen) {
        return seen["dialog"].is_object() && seen["dialog"]["values"]["with"] == "xyz";
    })["dialog"];
}

}  // namespace

class OrlithInputRoute : public orlith_e2e::OrlithStartedByTest {};

// The grades sample: A2 selected, Home › Sort & Filter › Sort Z to A, whose entry lies
// over the formula bar, then Enter. The click is the menu's alone: no entry opens
// on the active cell, and Enter writes nothing over what the sort put in A2.
TEST_F(OrlithInputRoute, AMenuEntryOverTheFormulaBarIsTheMenusAlone) {
    ASSERT_NO_FATAL_FAILURE(start({"--sample", "grades"}));
    agent->ask("ui.focus");
    at_rest(*agent);
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "A2"}})["ok"], true);
    agent->active_cell_until("A2");
    const json before = value_of(*agent, "A2");

    const double sort_x = big_button_x(*agent, "Sort & Filter");
    ASSERT_GT(sort_x, 0) << "no Sort & Filter button";
    agent->ask("ui.click", {{"x", sort_x}, {"y", BIG_BUTTON_Y}});
    const json menu = settled_menu(*agent, "ribbon.sort_menu");
    const json entry = entry_of(menu, "Sort Z to A");
    ASSERT_FALSE(entry.is_null()) << menu;
    ASSERT_EQ(agent->ask("ui.click", centre_of_rect(entry["rect"]))["ok"], true);
    const json sorted = agent->ask_until("cell.get", {{"cell", "A2"}}, [&](const json& got) {
        return got["value"] != before;
    })["value"];
    ASSERT_NE(sorted, before) << "the sort did not run";
    EXPECT_TRUE(at_rest(*agent)["editor"].is_null()) << "the click opened an entry";

    press_key(*agent, "Enter");
    agent->active_cell_until("A3");
    EXPECT_EQ(value_of(*agent, "A2"), sorted);
}

class OrlithInputRouteWindow : public orlith_e2e::OrlithTest {};

// Book1 and Book2 with a text each; View › Switch Windows' entry for Book1 clicked, then Enter.
TEST_F(OrlithInputRouteWindow, SwitchingWindowsByMenuWritesIntoNeitherBook) {
    focus_grid();
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "first"}})["ok"], true);
    ASSERT_EQ(agent->ask("command", {{"command", "file.new"}})["ok"], true);
    agent->inspect_until([](const json& seen) { return seen["documents"].size() == 2; });
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "second"}})["ok"], true);

    for (const char* key : {"AltLeft", "W", "W"}) agent->ask("ui.key", {{"key", key}});
    const json book1 = entry_of(settled_menu(*agent, "ribbon.switch_windows_menu"), "Book1");
    ASSERT_FALSE(book1.is_null());
    ASSERT_EQ(agent->ask("ui.click", centre_of_rect(book1["rect"]))["ok"], true);
    const json switched = agent->inspect_until([](const json& seen) { return seen["activeDocument"] == 0; });
    ASSERT_EQ(switched["activeDocument"], 0);
    EXPECT_TRUE(at_rest(*agent)["editor"].is_null()) << "the click opened an entry";
    press_key(*agent, "Enter");
    agent->active_cell_until("A2");

    EXPECT_EQ(value_of(*agent, "A1"), "first");
    ASSERT_EQ(agent->ask("command", {{"command", "window.activate"}, {"params", {{"index", 1}}}})["ok"], true);
    agent->inspect_until([](const json& seen) { return seen["activeDocument"] == 1; });
    EXPECT_EQ(value_of(*agent, "A1"), "second");
}

// Keys typed over a cell's context menu go to the menu: "zz" edits nothing and leaves it
// open, the first Escape closes it, the second finds nothing to cancel.
TEST_F(OrlithInputRouteWindow, KeysTypedOverAContextMenuNeverReachTheCell) {
    focus_grid();
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "B2"}, {"input", "kept"}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B2"}, {"button", "right"}})["ok"], true);
    ASSERT_FALSE(settled_menu(*agent, "cell_context").is_null());

    if (orlith_e2e::has_xdotool()) {
        EXPECT_EQ(std::system("xdotool type --delay 30 zz"), 0);
    } else {
        type_text(*agent, "zz");
    }
    // Real keys arrive on their own time: some frames pass before the window is looked at.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    json seen;
    for (int frame = 0; frame < 3; ++frame) seen = agent->ask("ui.inspect")["result"];
    EXPECT_TRUE(seen["editor"].is_null()) << "the keys opened an entry";
    EXPECT_FALSE(orlith_e2e::menu_in(seen, "cell_context").is_null()) << "the menu stays open";

    press_key(*agent, "Escape");
    agent->inspect_until([](const json& now) { return orlith_e2e::menu_in(now, "cell_context").is_null(); });
    press_key(*agent, "Escape");
    at_rest(*agent);
    EXPECT_EQ(value_of(*agent, "B2"), "kept");
}

// Text typed after Tab lands in the dialog's next field.
TEST_F(OrlithInputRouteWindow, TabInADialogMovesTheTypingToTheNextField) {
    focus_grid();
    const json values = find_typed_across_a_tab(*agent)["values"];
    EXPECT_EQ(values["what"], "abc");
    EXPECT_EQ(values["with"], "xyz");

    press_key(*agent, "Escape");
    agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    ASSERT_EQ(agent->ask("ui.dialog", {{"name", "goalSeek"}})["ok"], true);
    orlith_e2e::dialog_shown(*agent, "goalSeek");
    type_text(*agent, "C1");
    press_key(*agent, "Tab");
    type_text(*agent, "5");
    press_key(*agent, "Tab");
    type_text(*agent, "A1");
    press_key(*agent, "Tab", {{"shift", true}});
    type_text(*agent, "7");
    const json goal = agent->inspect_until([](const json& seen) {
        return !seen["dialog"].is_null() && seen["dialog"]["values"]["to"] == "7";
    })["dialog"]["values"];
    EXPECT_EQ(goal["set"], "C1");
    EXPECT_EQ(goal["to"], "7") << "Shift+Tab goes back and selects the field's text";
    EXPECT_EQ(goal["changing"], "A1");
}

// A click in a dialog's field places the caret where it lands, in the field that
// has the keyboard and in one that has not.
TEST_F(OrlithInputRouteWindow, AClickInADialogFieldPlacesTheCaretWhereItLands) {
    focus_grid();
    const json dialog = find_typed_across_a_tab(*agent);
    const auto field_rect = [&](const char* label) {
        for (const json& item : dialog["items"])
            if (item["role"] == "text" && item["label"] == label) return item["rect"];
        return json();
    };
    const json what = field_rect("Find what:"), with = field_rect("Replace with:");
    ASSERT_TRUE(what.is_array() && with.is_array()) << dialog;
    const auto click_then_type = [&](const json& rect, bool at_end, const char* typed) {
        const double x = rect[0].get<double>() + (at_end ? rect[2].get<double>() - 2 : 2);
        ASSERT_EQ(agent->ask("ui.click", {{"x", x}, {"y", rect[1].get<double>() + rect[3].get<double>() / 2}})["ok"], true);
        type_text(*agent, typed);
    };
    click_then_type(what, false, "Q");
    click_then_type(with, false, "<");
    const json values = agent->inspect_until([](const json& seen) {
        return seen["dialog"].is_object() && seen["dialog"]["values"]["with"] == "<xyz";
    })["dialog"]["values"];
    EXPECT_EQ(values["what"], "Qabc") << "a click into the field without the keyboard keeps its text";
    EXPECT_EQ(values["with"], "<xyz");
}

// 25 rows of four cells typed with real keys, 2 ms apart (many keys a frame) and
// 20 ms apart: each Tab and Enter commits before the next character is typed.
TEST_F(OrlithInputRouteWindow, KeysTypedFasterThanFramesLandInTheirCells) {
    ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
    focus_grid();
    constexpr int ROWS = 25;
    for (const int delay_ms : {2, 20}) {
        const int first = delay_ms == 2 ? 1 : ROWS + 1;
        // Through another cell, so that the wait sees the click on A land before a key is typed.
        for (const char* col : {"E", "A"}) {
            const std::string cell = col + std::to_string(first);
            ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", cell}})["ok"], true);
            ASSERT_EQ(agent->active_cell_until(cell), cell);
        }
        std::string typed;
        for (int row = first; row < first + ROWS; ++row)
            for (const char* col : {"A", "B", "C", "D"})
                typed += col + std::to_string(row) + "x" + (*col == 'D' ? "\n" : "\t");
        EXPECT_TRUE(orlith_e2e::xdotool_type(typed, delay_ms));
        // A loaded machine may take many seconds for the hundred frames the commits need.
        const std::string last = "A" + std::to_string(first + ROWS);
        for (int wait = 0; wait < 12 && agent->active_cell_until(last) != last; ++wait) {
        }
        at_rest(*agent);
        int wrong = 0;
        for (int row = first; row < first + ROWS; ++row) {
            for (const char* col : {"A", "B", "C", "D"}) {
                const std::string cell = col + std::to_string(row);
                const json value = value_of(*agent, cell);
                if (value != cell + "x") ++wrong;
                EXPECT_EQ(value, cell + "x") << cell << " at " << delay_ms << " ms";
            }
        }
        ASSERT_EQ(wrong, 0) << "at " << delay_ms << " ms";
    }
}
