#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "orlith_test.h"

using nlohmann::json;
using OrlithGridMenus = orlith_e2e::OrlithTest;

// A right click opens the cell menu at the pointer; its second entry is one
// 20-point entry and the spacing below the window's padding (8 points, spacing 4).
TEST_F(OrlithGridMenus, TheContextMenuCopiesAndEscapeClosesIt) {
    focus_grid();
    const json anchor = agent->ask("ui.cell.click", {{"cell", "B2"}, {"button", "right"}});
    ASSERT_EQ(anchor["ok"], true) << anchor;
    const double x = anchor["result"]["x"].get<double>() + 8 + 95;
    const double y = anchor["result"]["y"].get<double>() + 8 + 20 + 4 + 10;
    ASSERT_EQ(agent->ask("ui.click", {{"x", x}, {"y", y}})["ok"], true);
    const auto copied = [](const json& journal) {
        return std::ranges::any_of(journal, [](const json& entry) { return entry["command"] == "edit.copy"; });
    };
    EXPECT_TRUE(copied(agent->ask_until("engine.journal", json::object(), copied)));

    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B2"}, {"button", "right"}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.key", {{"key", "Escape"}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "C3"}})["ok"], true);
    EXPECT_EQ(agent->active_cell_until("C3"), "C3");
}
