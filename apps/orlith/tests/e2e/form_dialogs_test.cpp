#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// The dialog of that name once it shows with its items.
json dialog_shown(Agent& agent, const std::string& name) {
    return agent.inspect_until([&](const json& seen) {
        return !seen["dialog"].is_null() && seen["dialog"]["name"] == name && !seen["dialog"]["items"].empty();
    })["dialog"];
}

bool closed(Agent& agent) {
    return agent.inspect_until([](const json& seen) { return seen["dialog"].is_null(); })["dialog"].is_null();
}

class OrlithFormDialogs : public orlith_e2e::OrlithTest {
protected:
    json ask(const std::string& method, const json& params = json::object()) { return agent->ask(method, params); }

    // Opens the dialog, waits for its window and presses Enter.
    void open_and_enter(const std::string& name) {
        ask("ui.dialog", {{"name", name}});
        dialog_shown(*agent, name);
        ask("ui.key", {{"key", "Enter"}});
    }
};

TEST_F(OrlithFormDialogs, SeriesFillsTheSelection) {
    ask("cell.set", {{"cell", "A1"}, {"input", "1"}});
    ask("selection.set", {{"range", "A1:A5"}, {"active", "A1"}});
    open_and_enter("series");
    EXPECT_EQ(agent->value_until("A5", 5), 5);
    EXPECT_TRUE(closed(*agent));
}

TEST_F(OrlithFormDialogs, PasteSpecialValuesByItsLetter) {
    ask("cell.set", {{"cell", "A1"}, {"input", "=1+1"}});
    ask("selection.set", {{"range", "A1"}, {"active", "A1"}});
    ASSERT_EQ(ask("command", {{"command", "edit.copy"}})["ok"], true);
    ask("selection.set", {{"range", "B1"}, {"active", "B1"}});
    ask("ui.dialog", {{"name", "pasteSpecial"}});
    dialog_shown(*agent, "pasteSpecial");
    ask("ui.key", {{"key", "V"}});
    const json chosen = agent->inspect_until(
        [](const json& seen) { return !seen["dialog"].is_null() && seen["dialog"]["values"]["what"] == "values"; });
    EXPECT_EQ(chosen["dialog"]["values"]["what"], "values");
    ask("ui.key", {{"key", "Enter"}});
    EXPECT_EQ(agent->value_until("B1", 2), 2);
    const json b1 = ask("cell.get", {{"cell", "B1"}})["result"];
    EXPECT_TRUE(!b1.contains("formula") || b1["formula"].is_null()) << b1;
}

TEST_F(OrlithFormDialogs, GoToSpecialSelectsTheBlanks) {
    ask("cell.set", {{"cell", "A1"}, {"input", "1"}});
    ask("cell.set", {{"cell", "A3"}, {"input", "3"}});
    ask("selection.set", {{"range", "A1:A3"}, {"active", "A1"}});
    open_and_enter("goToSpecial");
    EXPECT_EQ(agent->active_cell_until("A2"), "A2");
    EXPECT_EQ(ask("selection.stats")["result"]["count"], 0);
}

TEST_F(OrlithFormDialogs, RowHeightSetsTheActiveRow) {
    ask("ui.dialog", {{"name", "rowHeight"}});
    EXPECT_EQ(dialog_shown(*agent, "rowHeight")["values"], json({{"height", 20.0}}));
    ask("ui.dialog.set", {{"field", "height"}, {"value", 30}});
    dialog_shown(*agent, "rowHeight");
    ask("ui.key", {{"key", "Enter"}});
    ASSERT_TRUE(closed(*agent)) << ask("ui.inspect")["result"]["message"];
    ask("ui.dialog", {{"name", "rowHeight"}});
    EXPECT_EQ(dialog_shown(*agent, "rowHeight")["values"], json({{"height", 30.0}})) << "read again on opening";
}

TEST_F(OrlithFormDialogs, CommandsStillToComeAlertAndKeepTheDialog) {
    open_and_enter("insertCells");
    const json seen = agent->inspect_until([](const json& s) { return !s["message"].is_null() || s["dialog"].is_null(); });
    if (seen["dialog"].is_null()) GTEST_SKIP() << "the insert command has landed";
    EXPECT_EQ(seen["message"], json({{"text", "unknown command `home.insertCells`"}, {"title", "Insert"}}));
    EXPECT_EQ(seen["dialog"]["values"], json({{"shift", "down"}}));
}

}  // namespace
