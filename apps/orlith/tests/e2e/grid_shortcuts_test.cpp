#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// Whether the journal comes to hold the command, waiting for the frames that feed queued input.
bool journaled(Agent& agent, const std::string& command, const json& params) {
    const json entry = {{"command", command}, {"params", params}};
    const auto holds = [&](const json& journal) { return std::ranges::find(journal, entry) != journal.end(); };
    return holds(agent.ask_until("engine.journal", json::object(), holds));
}

void grid_drawn(Agent& agent) {
    ASSERT_TRUE(orlith_e2e::focus_grid(agent)["grid"].is_array());
}

}  // namespace

class OrlithGridShortcuts : public orlith_e2e::OrlithStartedByTest {};

TEST_F(OrlithGridShortcuts, SyntheticKeysReachTheShortcutMap) {
    ASSERT_NO_FATAL_FAILURE(start());
    grid_drawn(*agent);

    ASSERT_EQ(agent->ask("command", {{"command", "view.zoom"}, {"params", {{"percent", 395}}}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.key", {{"key", "Equals"}, {"ctrl", true}, {"alt", true}})["ok"], true);
    EXPECT_TRUE(journaled(*agent, "view.zoom", {{"percent", 400}}));

    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "D5"}})["ok"], true);
    ASSERT_EQ(agent->ask("ui.key", {{"key", "Home"}, {"shift", true}})["ok"], true);
    EXPECT_TRUE(
        journaled(*agent, "selection.set", {{"range", "A5:D5"}, {"active", "D5"}}));

    ASSERT_EQ(agent->ask("ui.key", {{"key", "F5"}})["ok"], true);
    const json dialog = agent->inspect_until([](const json& seen) { return seen["dialog"].is_object(); });
    ASSERT_TRUE(dialog["dialog"].is_object()) << dialog;
    EXPECT_EQ(dialog["dialog"]["name"], "goTo");
    ASSERT_EQ(agent->ask("ui.dialog.cancel")["ok"], true);

    ASSERT_EQ(agent->ask("ui.key", {{"key", "Semicolon"}, {"ctrl", true}, {"shift", true}})["ok"], true);
    const json edit = agent->inspect_until([](const json& seen) { return seen["editor"].is_object(); });
    ASSERT_TRUE(edit["editor"].is_object()) << edit;
    EXPECT_TRUE(std::regex_match(edit["editor"]["text"].get<std::string>(), std::regex(R"(\d{1,2}:\d\d (AM|PM))")))
        << edit["editor"];
}

// A French keyboard: the key labelled Z sits where W is on a US one, and Ctrl with it still undoes.
TEST_F(OrlithGridShortcuts, CommandShortcutsFollowTheLayout) {
    ORLITH_E2E_NEEDS(std::system("command -v xdotool > /dev/null && command -v setxkbmap > /dev/null") == 0,
                     "xdotool or setxkbmap is not installed (scripts/setup)");
    ASSERT_EQ(std::system("setxkbmap fr"), 0);
    struct UsLayoutAfter {
        ~UsLayoutAfter() { (void)std::system("setxkbmap us"); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(start());
    grid_drawn(*agent);
    ASSERT_EQ(agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"input", "12"}}}})["ok"],
              true);
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "B2"}})["ok"], true);
    agent->selection_sum_until(12.0);
    EXPECT_EQ(std::system("xdotool key --delay 30 ctrl+z"), 0);
    EXPECT_TRUE(journaled(*agent, "edit.undo", json::object()));
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "B2"}})["ok"], true);  // the document is still open
}
