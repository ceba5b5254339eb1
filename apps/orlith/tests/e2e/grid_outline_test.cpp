#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;
using OrlithGridOutline = orlith_e2e::OrlithTest;

// Grouped rows get a gutter left of the row headings; its level button "1"
// sits in the corner beside the column headings and runs its command.
TEST_F(OrlithGridOutline, TheLevelButtonOfAGroupRunsShowLevels) {
    Agent& agent = *this->agent;
    const json plain = orlith_e2e::focus_grid(agent);
    ASSERT_TRUE(plain["grid"].is_array()) << plain;
    const double left = plain["grid"][0].get<double>();  // the cells start after the row headings
    ASSERT_EQ(agent.ask("command", {{"command", "data.group"}, {"params", {{"rows", "3:5"}}}})["ok"], true);
    // At 100 % one level is 15 points: the gutter is 15 × 2 + 3 wide and pushes the cells right.
    const json grouped =
        agent.inspect_until([&](const json& seen) { return seen["grid"].is_array() && seen["grid"][0] == left + 33; });
    ASSERT_EQ(grouped["grid"][0], left + 33) << grouped;
    // Button "1" is centred 2 + 7.5 points into the gutter, halfway up the 21-point column headings.
    const double row_headings = 2 * 7 + 14;
    const double x = left - row_headings + 9.5, y = grouped["grid"][1].get<double>() - 10.5;
    ASSERT_EQ(agent.ask("ui.click", {{"x", x}, {"y", y}})["ok"], true);
    const json entry = {{"command", "data.showLevels"}, {"params", {{"rows", 1}}}};
    const json journal = agent.ask_until("engine.journal", json::object(), [&](const json& j) {
        return std::ranges::find(j, entry) != j.end();
    });
    EXPECT_NE(std::ranges::find(journal, entry), journal.end()) << journal;
}
