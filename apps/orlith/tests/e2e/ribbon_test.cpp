#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// Where the ribbon's controls are drawn: the panel starts under the 28-high
// title bar, the File button 18 in, the Paste button first in the body, 20 in
// and 38 down.
constexpr double FILE_X = 30, FILE_Y = 28 + 16;
constexpr double PASTE_X = 40, PASTE_Y = 28 + 70;

json command(Agent& agent, const std::string& id, const json& params = json::object()) {
    return agent.ask("command", {{"command", id}, {"params", params}});
}

}  // namespace

class OrlithRibbon : public orlith_e2e::OrlithTest {};

TEST_F(OrlithRibbon, CollapsesOpensTheFileViewAndPastes) {
    const json drawn = orlith_e2e::focus_grid(*agent);
    ASSERT_TRUE(drawn["grid"].is_array()) << drawn;
    const double top = drawn["grid"][1];

    ASSERT_EQ(command(*agent, "view.collapseRibbon")["ok"], true);
    const json collapsed = agent->inspect_until([&](const json& seen) { return seen["grid"][1] != top; });
    EXPECT_DOUBLE_EQ(top - collapsed["grid"][1].get<double>(), 92) << collapsed;
    ASSERT_EQ(command(*agent, "view.collapseRibbon")["ok"], true);
    const json expanded = agent->inspect_until([&](const json& seen) { return seen["grid"][1] == top; });
    EXPECT_EQ(expanded["grid"][1], top);

    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "A1"}, {"input", "12"}})["ok"], true);
    ASSERT_EQ(command(*agent, "edit.copy")["ok"], true);
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B1"}})["ok"], true);
    agent->active_cell_until("B1");
    ASSERT_EQ(agent->ask("ui.click", {{"x", PASTE_X}, {"y", PASTE_Y}})["ok"], true);
    EXPECT_EQ(agent->value_until("B1", 12.0), 12.0);

    ASSERT_EQ(agent->ask("ui.click", {{"x", FILE_X}, {"y", FILE_Y}})["ok"], true);
    const json opened = agent->inspect_until([](const json& seen) { return seen["backstage"] == "home"; });
    EXPECT_EQ(opened["backstage"], "home") << opened;
}

TEST_F(OrlithRibbon, TracePrecedentsThroughTheChannelAnswersTheEngineRanges) {
    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "C1"}, {"input", "=SUM(A1:A3)+B1"}})["ok"], true);
    const json traced = command(*agent, "formulas.tracePrecedents", {{"cell", "C1"}});
    ASSERT_EQ(traced["ok"], true) << traced;
    EXPECT_EQ(traced["result"],
              json::parse(R"~([{"range":"A1:A3","sheet":"Sheet1"},{"range":"B1","sheet":"Sheet1"}])~"));
}
