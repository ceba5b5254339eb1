#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/spawn.h"
#include "agent.h"
#include "expect_command.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

void keys(Agent& agent, std::initializer_list<const char*> names) {
    for (const char* name : names) agent.ask("ui.key", {{"key", name}});
}

json journal(Agent& agent) { return agent.ask("engine.journal")["result"]; }

// Waits for a dialog or message to show, then closes it with Escape.
json closed_after(Agent& agent, const char* what) {
    const json seen = agent.inspect_until([&](const json& now) { return !now[what].is_null(); });
    agent.ask("ui.key", {{"key", "Escape"}});
    agent.inspect_until([&](const json& now) { return now[what].is_null(); });
    return seen[what];
}

}  // namespace

// Each test starts with the grid focused.
class OrlithKeyTips : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) focus_grid();
    }
};

TEST_F(OrlithKeyTips, SequencesRunCommandsOpenDialogsAndSelectTabs) {
    keys(*agent, {"F10", "N"});
    const json insert = agent->inspect_until([](const json& seen) { return seen["ui"]["ribbonTab"] == "Insert"; });
    EXPECT_EQ(insert["ui"]["ribbonTab"], "Insert");
    keys(*agent, {"Escape", "Escape"});  // Insert has deeper rows: back to the top, then out
    keys(*agent, {"F10", "Y", "2"});
    const json automate = agent->inspect_until([](const json& seen) { return seen["ui"]["ribbonTab"] == "Automate"; });
    EXPECT_EQ(automate["ui"]["ribbonTab"], "Automate");

    keys(*agent, {"F10", "H", "1"});
    orlith_e2e::expect_command(*agent, "home.bold", json::object());
    if (!agent->ask("ui.inspect")["result"]["message"].is_null()) closed_after(*agent, "message");

    // A text typed in key-tip mode reaches no cell; the zoom dialog shows it has been handled.
    keys(*agent, {"F10"});
    agent->ask("ui.text", {{"text", "z"}});
    keys(*agent, {"Escape", "F10", "W", "Q"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "zoom");
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["editor"].is_null());
    const json a1 = agent->ask("cell.get", {{"cell", "A1"}})["result"];
    EXPECT_TRUE(a1["value"].is_null()) << a1;
    keys(*agent, {"F10", "E", "S"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "pasteSpecial");

    keys(*agent, {"AltLeft", "H", "C"});
    const json copied = agent->ask_until("engine.journal", json::object(), [](const json& seen) {
        return seen.is_array() && !seen.empty() && seen.back()["command"] == "edit.copy";
    });
    ASSERT_FALSE(copied.empty());
    EXPECT_EQ(copied.back()["command"], "edit.copy");

    keys(*agent, {"F10", "Q", "F10", "F", "N"});
    const json two = agent->inspect_until([](const json& seen) { return seen["documents"].size() == 2; });
    EXPECT_EQ(two["documents"].size(), 2u);
    EXPECT_TRUE(two["message"].is_null()) << "Q runs nothing the engine lacks";
    const json after = journal(*agent);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[after.size() - 2]["command"], "edit.copy") << "only file.new ran after the copy: " << after;
    EXPECT_EQ(after.back()["command"], "file.new");

    // The alignment group's controls.
    keys(*agent, {"F10", "H", "A", "C"});
    orlith_e2e::expect_command(*agent, "home.alignCenter", json::object());
    keys(*agent, {"F10", "H", "W", "W"});
    orlith_e2e::expect_command(*agent, "home.wrapText", json::object());
    keys(*agent, {"F10", "H", "M", "C"});
    orlith_e2e::expect_command(*agent, "home.mergeCenter", json::object());
}

TEST_F(OrlithKeyTips, RealAltThenLettersOpenZoom) {
    ORLITH_E2E_NEEDS(orlith::services::on_path("xdotool"), "xdotool is not installed (scripts/setup)");
    ASSERT_EQ(std::system("xdotool key --delay 60 alt w q"), 0);
    const json zoom = agent->inspect_until([](const json& seen) { return !seen["dialog"].is_null(); });
    EXPECT_EQ(zoom["dialog"]["name"], "zoom") << zoom;
}

TEST_F(OrlithKeyTips, HomeEditingGroupSequences) {
    for (const char* cell : {"A1", "B1", "A2", "B2"})
        ASSERT_EQ(agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", cell}, {"input", "7"}}}})["ok"],
                  true);
    ASSERT_EQ(
        agent->ask("command", {{"command", "selection.set"}, {"params", {{"range", "A1:B2"}, {"active", "A1"}}}})["ok"],
        true);
    keys(*agent, {"F10", "H", "E", "A"});
    orlith_e2e::expect_command(*agent, "edit.clearAll", json::object());
    for (const char* cell : {"A1", "B1", "A2", "B2"}) {
        const json got = agent->ask("cell.get", {{"cell", cell}})["result"];
        EXPECT_TRUE(got["value"].is_null()) << cell << got;
    }

    keys(*agent, {"F10", "H", "S", "S"});
    orlith_e2e::expect_command(*agent, "data.sortAscending", json::object());
    if (!agent->ask("ui.inspect")["result"]["message"].is_null()) closed_after(*agent, "message");

    keys(*agent, {"F10", "H", "F", "D", "F"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "find");
}

TEST_F(OrlithKeyTips, InsertAndFormulasTabSequences) {
    keys(*agent, {"F10", "N", "T"});
    orlith_e2e::expect_command(*agent, "insert.table", json::object());
    if (!agent->ask("ui.inspect")["result"]["message"].is_null()) closed_after(*agent, "message");

    keys(*agent, {"F10", "M", "F"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "insertFunction");
    keys(*agent, {"F10", "M", "M"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "defineName");
    keys(*agent, {"F10", "M", "B"});
    orlith_e2e::expect_command(*agent, "formulas.calculateNow", json::object());
}

TEST_F(OrlithKeyTips, DataAndReviewTabSequences) {
    // An example for flash fill to follow: first names beside full names.
    const std::pair<const char*, const char*> cells[] = {{"A1", "John Smith"}, {"B1", "John"}, {"A2", "Jane Doe"}};
    for (const auto& [cell, input] : cells)
        ASSERT_EQ(agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", cell}, {"input", input}}}})["ok"],
                  true);
    ASSERT_EQ(
        agent->ask("command", {{"command", "selection.set"}, {"params", {{"range", "B2"}, {"active", "B2"}}}})["ok"],
        true);
    keys(*agent, {"F10", "A", "F", "F"});
    orlith_e2e::expect_command(*agent, "edit.flashFill", json::object());
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "B2"}})["result"]["value"], "Jane");

    keys(*agent, {"F10", "A", "S", "S"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "sort");
    keys(*agent, {"F10", "A", "T"});
    orlith_e2e::expect_command(*agent, "data.filter", json::object());
    keys(*agent, {"F10", "R", "S"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "spelling");
    keys(*agent, {"F10", "R", "P", "S"});
    EXPECT_EQ(closed_after(*agent, "dialog")["name"], "protectSheet");
}
