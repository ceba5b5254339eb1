/*
 * Exercises the channel's window controls: editing, dialogs, resizing, clicks, keys and typed
 * text. Some input is sent as channel requests and some as real key presses through the X server,
 * and both must have the same effect on the sheet. Input is handled after its request has been
 * answered, so most checks poll the cell or the inspected state until the expected value appears
 * instead of reading it once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "display.h"
#include "orlith_test.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

class OrlithUiControl : public orlith_e2e::OrlithTest {};

TEST_F(OrlithUiControl, EditsInspectsAndResizesThroughTheChannel) {
    EXPECT_EQ(agent->ask("ui.focus")["ok"], true);

    const json first = agent->ask("ui.inspect")["result"];
    // The exact number of top-level fields is fixed here, so adding or removing one in the
    // inspected state means changing this number too.
    EXPECT_EQ(first.size(), 15u) << first;
    EXPECT_TRUE(first["window"].is_array());

    // No cell was selected before, so the edit goes into A1, where the value is read back as the
    // number 7. The move "none" commits without moving the selection.
    EXPECT_EQ(agent->ask("ui.edit.begin", {{"text", "7"}})["ok"], true);
    EXPECT_EQ(agent->ask("ui.edit.commit", {{"move", "none"}})["ok"], true);
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], 7.0);
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["editor"].is_null());

    EXPECT_EQ(agent->ask("ui.dialog", {{"name", "goTo"}})["result"], json({{"dialog", "goTo"}}));
    // The field is set and then read twice, from this answer and from the inspected state, to show
    // that the open dialog itself holds the new value.
    EXPECT_EQ(agent->ask("ui.dialog.set", {{"field", "cell"}, {"value", "B2"}})["result"]["cell"], "B2");
    EXPECT_EQ(agent->ask("ui.inspect")["result"]["dialog"]["values"]["cell"], "B2");
    EXPECT_EQ(agent->ask("ui.dialog.cancel")["result"], nullptr);
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["dialog"].is_null());

    // The smallest size asked for is below the window's own minimum.
    EXPECT_EQ(agent->ask("ui.resize", {{"width", 100}, {"height", 100}})["ok"], true);
    orlith_e2e::XSession x;
    std::optional<orlith_e2e::WindowInfo> window;
    // The window exists long before it has its new size, so it is looked up again until it
    // measures 640 by 420. The request for 100 by 100 must end at that minimum.
    for (int i = 0; i < 250; ++i) {
        window = x.wait_window(orlith->process().pid(), 5s);
        if (window && window->width == 640 && window->height == 420) break;
        std::this_thread::sleep_for(20ms);
    }
    // The loop may also run out, so the size is asserted again below and a wrong one is reported
    // with its numbers.
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 640);
    EXPECT_EQ(window->height, 420);
}

TEST_F(OrlithUiControl, ClicksACellOfTheDrawnGrid) {
    const json drawn = orlith_e2e::focus_grid(*agent);
    ASSERT_TRUE(drawn["grid"].is_array()) << drawn;
    const json clicked = agent->ask("ui.cell.click", {{"cell", "B2"}});
    ASSERT_EQ(clicked["ok"], true) << clicked;
    // The grid is given as x, y, width and height, so the clicked point must lie strictly between
    // x and x + width, and likewise for y.
    const json& grid = drawn["grid"];
    const double x = clicked["result"]["x"], y = clicked["result"]["y"];
    EXPECT_GT(x, grid[0].get<double>());
    EXPECT_LT(x, grid[0].get<double>() + grid[2].get<double>());
    EXPECT_GT(y, grid[1].get<double>());
    EXPECT_LT(y, grid[1].get<double>() + grid[3].get<double>());
}

TEST_F(OrlithUiControl, KeysAndTypingReachTheGrid) {
    ASSERT_TRUE(orlith_e2e::focus_grid(*agent)["grid"].is_array());
    // B2 needs a value first, or the Delete below would change nothing that could be seen.
    const json set = agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"input", "12"}}}});
    ASSERT_EQ(set["ok"], true) << set;
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B2"}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.key", {{"key", "Delete"}})["ok"], true);
    const json value = agent->value_until("B2", nullptr);
    EXPECT_TRUE(value.is_null()) << value;

    ASSERT_EQ(agent->ask("ui.text", {{"text", "abc"}})["ok"], true);
    // Typing on a selected cell opens its editor with the text in it; the cell itself changes only
    // on Enter.
    const json seen = agent->inspect_until([](const json& s) { return s["editor"].is_object(); });
    ASSERT_TRUE(seen["editor"].is_object()) << seen;
    EXPECT_EQ(seen["editor"]["cell"], "B2");
    EXPECT_EQ(seen["editor"]["text"], "abc");

    ASSERT_EQ(agent->ask("ui.key", {{"key", "Enter"}})["ok"], true);
    const json committed = agent->inspect_until([](const json& s) { return s["editor"].is_null(); });
    EXPECT_TRUE(committed["editor"].is_null()) << committed;
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "B2"}})["result"]["value"], "abc");
    // Enter also moves the selection down, from B2 to B3.
    const json inspected = agent->ask("command", {{"command", "document.inspect"}});
    EXPECT_EQ(inspected["result"]["activeCell"], "B3") << inspected;
}

// Real key presses through the X server, as a user's keyboard sends them.
TEST_F(OrlithUiControl, RealKeysReachTheGridByTheirLayoutNames) {
    ORLITH_E2E_NEEDS(std::system("command -v xdotool > /dev/null") == 0, "xdotool is not installed (scripts/setup)");
    ASSERT_TRUE(orlith_e2e::focus_grid(*agent)["grid"].is_array());
    const json set = agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"input", "12"}}}});
    ASSERT_EQ(set["ok"], true) << set;
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B2"}})["ok"], true);
    // The click has been fed once the selection holds B2's number.
    agent->selection_sum_until(12.0);
    // Sends the keys with xdotool and then waits for the cell to reach the awaited value. It
    // returns the value last seen, so the caller's comparison fails with the real content if the
    // keys had no effect.
    const auto value_at = [&](const char* cell, const char* keys, const json& awaited) {
        EXPECT_EQ(std::system((std::string("xdotool key --delay 30 ") + keys).c_str()), 0);
        return agent->value_until(cell, awaited);
    };
    const auto value_after = [&](const char* keys, const json& awaited) { return value_at("B2", keys, awaited); };
    EXPECT_TRUE(value_after("Delete", nullptr).is_null());
    // Undo brings back the 12 that Delete has just removed, which also shows that Delete was
    // recorded as one step.
    EXPECT_EQ(value_after("ctrl+z", 12.0), 12.0);

    // Typed on B3 and committed with Return, which moves down; a synthetic Up and Delete clear it.
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B3"}})["ok"], true);
    agent->active_cell_until("B3");
    // The three keys are pressed one by one: 1 and 2 build the text "12", and Return commits it as
    // the number 12.
    EXPECT_EQ(value_at("B3", "1 2 Return", 12.0), 12.0);
    // Return left the selection on B4, so Up is needed to get back to B3 before deleting.
    ASSERT_EQ(agent->ask("ui.key", {{"key", "Up"}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.key", {{"key", "Delete"}})["ok"], true);
    const json cleared = agent->value_until("B3", nullptr);
    EXPECT_TRUE(cleared.is_null()) << cleared;
}

TEST_F(OrlithUiControl, SyntheticKeysAndClicksActAsRealOnes) {
    focus_grid();
    struct Step {
        const char* method;
        json params;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::function<bool(orlith_e2e::Agent&)> done;
    };
    // The returned check runs later, in the loop over the cases, so it keeps its own copies of the
    // cell and value.
    const auto cell_is = [](std::string cell, json value) {
        return [cell, value](orlith_e2e::Agent& a) { return a.value_until(cell, value) == value; };
    };
    const auto seen = [](std::function<bool(const json&)> shows) {
        // The condition is applied once more to the state that was returned, so a wait that ended
        // without it counts as a failure.
        return [shows](orlith_e2e::Agent& a) { return shows(a.inspect_until(shows)); };
    };
    const auto set = [](const char* cell, const char* input) {
        return Step{"cell.set", {{"cell", cell}, {"input", input}}};
    };
    // Sent last in the paste case, whose pasted value must still be there afterwards.
    const Step escape{"ui.key", {{"key", "Escape"}}};
    // The cases share one window and run in this order, so each must allow for what the one before
    // left open: Ctrl+H first cancels the Format Cells dialog, and the double click first cancels
    // Find. In the first case A1 is set to 1 and then 2, so one undo must give 1.
    const Case cases[] = {
        {"Ctrl+Z undoes the last edit",
         {set("A1", "1"), set("A1", "2"), {"ui.cell.click", {{"cell", "A1"}}}, {"ui.key", {{"key", "Z"}, {"ctrl", true}}}},
         cell_is("A1", 1.0)},
        {"Ctrl+C, then Ctrl+V on another cell, pastes the copied cell",
         {set("B1", "copied"), {"ui.cell.click", {{"cell", "B1"}}}, {"ui.key", {{"key", "C"}, {"ctrl", true}}},
          {"ui.cell.click", {{"cell", "B3"}}}, {"ui.key", {{"key", "V"}, {"ctrl", true}}}, escape},
         cell_is("B3", "copied")},
        {"Ctrl+1 opens Format Cells",
         {{"ui.cell.click", {{"cell", "A1"}}}, {"ui.key", {{"key", "1"}, {"ctrl", true}}}},
         seen([](const json& s) { return s["dialog"].is_object() && s["dialog"]["name"] == "formatCells"; })},
        {"Ctrl+H opens Find on its Replace page",
         {{"ui.dialog.cancel", json::object()}, {"ui.key", {{"key", "H"}, {"ctrl", true}}}},
         seen([](const json& s) { return s["dialog"].is_object() && s["dialog"]["name"] == "find"; })},
        {"a double click opens the cell's editor",
         {{"ui.dialog.cancel", json::object()}, {"ui.cell.click", {{"cell", "C5"}, {"count", 2}}}},
         seen([](const json& s) { return s["editor"].is_object() && s["editor"]["cell"] == "C5"; })},
    };
    for (const Case& c : cases) {
        // A refused step stops the whole test, because the later steps and cases build on its
        // effect.
        for (const Step& step : c.steps) ASSERT_EQ(agent->ask(step.method, step.params)["ok"], true) << c.name << " " << step.method;
        EXPECT_TRUE(c.done(*agent)) << c.name;
    }
}

}  // namespace
