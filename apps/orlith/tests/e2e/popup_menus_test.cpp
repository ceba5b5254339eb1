/*
 * Drives a live window through the agent and checks where popup menus land on screen. The fixture
 * records the window size and the grid rectangle once per test. Each test then opens a menu by key
 * or mouse, waits for it through settled_menu, and stops on null before it reads any rectangle.
 * Rectangles are arrays of x, y, width and height, so right and bottom edges are sums.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "shown.h"

using nlohmann::json;
using orlith_e2e::settled_menu;

namespace {

double x_of(const json& r) { return r[0].get<double>(); }
double y_of(const json& r) { return r[1].get<double>(); }
double right_of(const json& r) { return r[0].get<double>() + r[2].get<double>(); }
double bottom_of(const json& r) { return r[1].get<double>() + r[3].get<double>(); }

}  // namespace

class OrlithPopupMenus : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        // A skip or fatal failure in the base set-up merely returns from that function, so without
        // this check the lines below would still run and use the agent.
        if (IsSkipped() || HasFatalFailure()) return;
        focus_grid();
        const json seen = agent->ask("ui.inspect")["result"];
        window_width = seen["window"][0].get<double>();
        window_height = seen["window"][1].get<double>();
        grid = seen["grid"];
    }
    double window_width = 0, window_height = 0;
    json grid;
};

// Column A's arrow sits near the window's left edge: the menu opens from the
// arrow rather than 180 points left of it, off the window.
TEST_F(OrlithPopupMenus, TheFilterMenuOfColumnAOpensFromItsArrow) {
    for (const auto& [cell, input] : {std::pair{"A1", "Region"}, {"B1", "Sales"}, {"A2", "North"}, {"B2", "5"}})
        agent->ask("cell.set", {{"cell", cell}, {"input", input}});
    ASSERT_EQ(agent->ask("command", {{"command", "data.filter"}, {"params", {{"range", "A1:B2"}}}})["ok"], true);
    // B1 is clicked first, for its x alone; A1 comes second so that it is the active cell when
    // Alt+Down is sent.
    const double b_centre = agent->ask("ui.cell.click", {{"cell", "B1"}})["result"]["x"].get<double>();
    const json a1 = agent->ask("ui.cell.click", {{"cell", "A1"}})["result"];
    agent->active_cell_until("A1");
    ASSERT_EQ(agent->ask("ui.key", {{"key", "Down"}, {"alt", true}})["ok"], true);

    const json menu = settled_menu(*agent, "filter_menu");
    ASSERT_FALSE(menu.is_null()) << "no filter menu shown";
    // With columns of equal width the midpoint of the two centres is their shared border: centres
    // 60 and 140 put it at 100, so the menu must start between 60 and 100.
    const double a_centre = a1["x"].get<double>(), a_right = (a_centre + b_centre) / 2;
    EXPECT_GT(x_of(menu["rect"]), a_centre) << menu << ": the arrow is in A1's right half";
    EXPECT_LT(x_of(menu["rect"]), a_right) << menu;
    EXPECT_GT(y_of(menu["rect"]), a1["y"].get<double>()) << menu << ": under the header";
    EXPECT_LE(right_of(menu["rect"]), window_width) << menu;
}

// A right click in the grid's bottom-right corner: the menu stays in the window,
// above the pointer.
TEST_F(OrlithPopupMenus, TheCellMenuAtTheBottomRightOpensAboveThePointerInsideTheWindow) {
    const double x = x_of(grid) + grid[2].get<double>() - 10, y = y_of(grid) + grid[3].get<double>() - 10;
    ASSERT_EQ(agent->ask("ui.click", {{"x", x}, {"y", y}, {"button", "right"}})["ok"], true);
    const json menu = settled_menu(*agent, "cell_context");
    ASSERT_FALSE(menu.is_null()) << "no context menu shown";
    EXPECT_LE(bottom_of(menu["rect"]), y + 1) << menu;
    EXPECT_GE(y_of(menu["rect"]), 0) << menu;
    EXPECT_LE(right_of(menu["rect"]), window_width) << menu;
    EXPECT_LE(bottom_of(menu["rect"]), window_height) << menu;
}

// A menu opened from the ribbon keeps a margin between its frame and its
// entries, though the ribbon's own window has none.
TEST_F(OrlithPopupMenus, ARibbonMenusEntriesStandInsideItsMargin) {
    for (const char* key : {"AltLeft", "W", "W"}) agent->ask("ui.key", {{"key", key}});
    const json menu = settled_menu(*agent, "ribbon.switch_windows_menu");
    ASSERT_FALSE(menu.is_null()) << "no Switch Windows menu";
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(menu["items"].empty()) << menu;
    for (const json& entry : menu["items"]) {
        // For a menu at x 100 and 200 wide, entries must lie between 104 and 296.
        EXPECT_GE(x_of(entry["rect"]), x_of(menu["rect"]) + 4) << entry << " in " << menu;
        EXPECT_LE(right_of(entry["rect"]), right_of(menu["rect"]) - 4) << entry << " in " << menu;
        EXPECT_GE(y_of(entry["rect"]), y_of(menu["rect"]) + 4) << entry << " in " << menu;
    }
}

