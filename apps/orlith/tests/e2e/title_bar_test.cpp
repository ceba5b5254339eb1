/*
 * Checks the bar at the top of the window: its buttons, their tooltips, a double click on it, and
 * that ribbon key tips still work. Positions on the right are worked out from the window width,
 * which the fixture reads once after the grid has focus, so a test that resized the window would
 * have to read it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"
#include "shown.h"

using nlohmann::json;

namespace {

// The middle of the 28-high bar at the top of the window.
constexpr double BAR_Y = 14;

}  // namespace

class OrlithTitleBar : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        // Without this check a skipped or failed start would go on to use an agent that may not be
        // there.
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
    // The edit and the inspection that follow prove the window still handles requests.
    ASSERT_EQ(agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"input", "7"}}}})["ok"], true);
    EXPECT_EQ(agent->value_until("A1", 7.0), 7.0);
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["window"].is_array());
}

TEST_F(OrlithTitleBar, TooltipsAndTheCommandSearchWriteShortcutsWithCtrl) {
    EXPECT_EQ(orlith_e2e::tooltip_at(*agent, width - 22, BAR_Y), "Search commands (Ctrl+Shift+Space)");
    EXPECT_GT(orlith_e2e::title_bar_button(*agent, "Save (Ctrl+S)", width), 0) << "no Save button hinting Ctrl+S";

    ASSERT_EQ(agent->ask("ui.click", {{"x", width - 22}, {"y", BAR_Y}})["ok"], true);
    orlith_e2e::settled_dialog(*agent);  // its search box holds the keyboard
    ASSERT_EQ(agent->ask("ui.text", {{"text", "bold"}})["ok"], true);
    // The results change some time after the text was typed, so this waits for an entry that
    // starts with "Bold". The array check covers states in which the dialog has no items yet.
    const json dialog = agent->inspect_until([](const json& now) {
        const json& items = now["dialog"]["items"];
        return items.is_array() &&
               std::ranges::any_of(items, [](const json& i) { return i["label"].get<std::string>().starts_with("Bold"); });
    })["dialog"];
    std::vector<std::string> shortcuts;
    for (const auto& item : dialog["items"])
        if (item["role"] == "shortcut") shortcuts.push_back(item["label"]);
    EXPECT_NE(std::ranges::find(shortcuts, "Ctrl+B"), shortcuts.end()) << dialog["items"];
    // U+2318 is the Command key sign; no shortcut in the list may use it.
    for (const auto& shortcut : shortcuts) EXPECT_EQ(shortcut.find("\u2318"), std::string::npos) << shortcut;
}
