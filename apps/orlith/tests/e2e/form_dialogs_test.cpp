#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::dialog_closed;
using orlith_e2e::dialog_shown;

namespace {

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
    EXPECT_TRUE(dialog_closed(*agent));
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
    ASSERT_TRUE(dialog_closed(*agent)) << ask("ui.inspect")["result"]["message"];
    ask("ui.dialog", {{"name", "rowHeight"}});
    EXPECT_EQ(dialog_shown(*agent, "rowHeight")["values"], json({{"height", 30.0}})) << "read again on opening";
}

TEST_F(OrlithFormDialogs, InsertCellsShiftsTheSelectionDown) {
    ask("cell.set", {{"cell", "A1"}, {"input", "x"}});
    ask("selection.set", {{"range", "A1"}, {"active", "A1"}});
    open_and_enter("insertCells");
    EXPECT_TRUE(dialog_closed(*agent));
    EXPECT_EQ(agent->value_until("A2", "x"), "x");
    EXPECT_TRUE(ask("cell.get", {{"cell", "A1"}})["result"]["value"].is_null());
}

}  // namespace
