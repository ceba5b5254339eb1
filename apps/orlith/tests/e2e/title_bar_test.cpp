#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_test.h"

using nlohmann::json;

namespace {

// The middle of the 28-high bar at the top of the window.
constexpr double BAR_Y = 14;

}  // namespace

class OrlithTitleBar : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        focus_grid();
        width = agent->ask("ui.inspect")["result"]["window"][0].get<double>();
    }
    double width = 0;
};

TEST_F(OrlithTitleBar, TheSearchButtonAtTheRightEdgeOpensTheCommandSearch) {
    // The 28-wide button ends 8 in from the right edge.
    ASSERT_EQ(agent->ask("ui.click", {{"x", width - 22}, {"y", BAR_Y}})["ok"], true);
    const json seen =
        agent->inspect_until([](const json& now) { return !now["dialog"].is_null() && now["dialog"]["name"] == "commandSearch"; });
    EXPECT_EQ(seen["dialog"]["name"], "commandSearch") << seen;
}

TEST_F(OrlithTitleBar, KeyTipsStillReachTheRibbon) {
    for (const char* key : {"F10", "J", "I"}) agent->ask("ui.key", {{"key", key}});
    const json seen = agent->inspect_until([](const json& now) { return now["ui"]["ribbonTab"] == "Draw"; });
    EXPECT_EQ(seen["ui"]["ribbonTab"], "Draw");
}

TEST_F(OrlithTitleBar, ADoubleClickOnTheBarLeavesTheWindowUsable) {
    // Without a window manager the window cannot maximise; it must still answer.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(agent->ask("ui.click", {{"x", width / 2}, {"y", BAR_Y}})["ok"], true);
    ASSERT_EQ(agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"input", "7"}}}})["ok"], true);
    EXPECT_EQ(agent->value_until("A1", 7.0), 7.0);
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["window"].is_array());
}
