#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::centre_of;
using orlith_e2e::dialog_closed;
using orlith_e2e::dialog_shown;

namespace {

// Where the Pie or Doughnut menu, which its key tip opens under its button on
// the Insert tab, draws its last entry in the 1440 by 900 window: under the
// button's left edge, the third line after Pie and Doughnut.
constexpr double MORE_PIE_CHARTS_X = 560, MORE_PIE_CHARTS_Y = 132;

// The item of that label in the dialog, or null.
json item_of(const json& dialog, const std::string& label) {
    for (const auto& item : dialog["items"])
        if (item["label"] == label) return item;
    return nullptr;
}

// What the number box of that label shows: the "figure" item drawn right after it.
json figure_of(const json& dialog, const std::string& label) {
    const json& items = dialog["items"];
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i]["label"] == label && items[i]["role"] == "number" && items[i + 1]["role"] == "figure")
            return items[i + 1]["label"];
    return nullptr;
}

}  // namespace

// Each test starts with the grid focused, as a user starts.
class OrlithRibbonDialogPaths : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) focus_grid();
    }

    void keys(std::initializer_list<const char*> names) {
        for (const char* name : names) agent->ask("ui.key", {{"key", name}});
    }
    void cells(const json& inputs) {
        for (const auto& [cell, input] : inputs.items())
            ASSERT_EQ(agent->ask("cell.set", {{"cell", cell}, {"input", input}})["ok"], true) << cell;
    }
    // Two columns of numbers, selected.
    void chart_data() {
        cells({{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"A4", "4"}, {"A5", "5"},
               {"B1", "6"}, {"B2", "7"}, {"B3", "8"}, {"B4", "9"}, {"B5", "10"}});
        ASSERT_EQ(agent->ask("selection.set", {{"range", "A1:B5"}})["ok"], true);
    }
    json charts() { return agent->ask("command", {{"command", "document.inspect"}})["result"]["sheets"][0]["charts"]; }
    // The open dialog once `done` holds of it.
    template <typename Done>
    json dialog_until(Done done) {
        return agent->inspect_until([&](const json& seen) { return seen["dialog"].is_object() && done(seen["dialog"]); })
            ["dialog"];
    }
};

TEST_F(OrlithRibbonDialogPaths, RecommendedChartsOpensTheInsertChartDialogAndTheChartGoesBelowTheLastOne) {
    chart_data();
    const json first = agent->ask("command", {{"command", "insert.chart"}, {"params", {{"type", "column"}}}});
    ASSERT_EQ(first["ok"], true) << first;
    ASSERT_EQ(charts()[0]["at"], "D1");

    keys({"F10", "N", "R"});
    const json dialog = dialog_shown(*agent, "recommendedCharts");
    ASSERT_EQ(dialog["name"], "recommendedCharts") << charts();
    EXPECT_EQ(dialog["tab"], "Recommended Charts");
    EXPECT_EQ(charts().size(), 1u) << "nothing is inserted before OK";

    keys({"Enter"});
    ASSERT_TRUE(dialog_closed(*agent)) << agent->ask("ui.inspect")["result"]["message"];
    const json inserted = charts();
    ASSERT_EQ(inserted.size(), 2u) << inserted;
    // 288 pixels high from row 1 of 20-pixel rows: the first chart ends inside row 15.
    EXPECT_EQ(inserted[1]["at"], "D16") << inserted;
    const json seen = agent->inspect_until([&](const json& s) { return s["selectedChart"] == inserted[1]["id"]; });
    EXPECT_EQ(seen["selectedChart"], inserted[1]["id"]);
}

TEST_F(OrlithRibbonDialogPaths, MorePieChartsOpensAllChartsOnPie) {
    chart_data();
    keys({"F10", "N", "Q"});
    agent->ask("ui.click", {{"x", MORE_PIE_CHARTS_X}, {"y", MORE_PIE_CHARTS_Y}});
    const json dialog = dialog_shown(*agent, "recommendedCharts");
    ASSERT_EQ(dialog["name"], "recommendedCharts");
    EXPECT_EQ(dialog["tab"], "All Charts");
    EXPECT_EQ(dialog["values"], json({{"subtype", ""}, {"type", "pie"}}));
    EXPECT_TRUE(charts().empty());
}

TEST_F(OrlithRibbonDialogPaths, NameManagerAndPageSetupShowValuesAsASpreadsheetWritesThem) {
    ASSERT_EQ(agent->ask("formulas.defineName", {{"name", "Sales"}, {"refersTo", "={120;90}"}})["ok"], true);
    agent->ask("ui.key", {{"key", "F3"}, {"ctrl", true}});
    const json manager = dialog_until([](const json& d) { return !item_of(d, "Sales").is_null(); });
    EXPECT_FALSE(item_of(manager, "{120;90}").is_null()) << manager["items"];
    keys({"Escape"});
    ASSERT_TRUE(dialog_closed(*agent));

    keys({"F10", "P", "S", "P"});
    const json setup = dialog_until([](const json& d) { return d["name"] == "pageSetup" && !d["items"].empty(); });
    EXPECT_EQ(figure_of(setup, "Left margin (in):"), "0.7") << setup["items"];
    EXPECT_EQ(figure_of(setup, "Top margin (in):"), "0.75");
}

// Opened from the menu, New Rule… has no Rules Manager behind it: OK adds the rule and
// leaves no dialog, Cancel adds none.
TEST_F(OrlithRibbonDialogPaths, NewRuleFromTheMenuAddsItsRuleAndLeavesNoDialog) {
    cells({{"A1", "3"}, {"A2", "7"}, {"A3", "9"}});
    ASSERT_EQ(agent->ask("selection.set", {{"range", "A1:A3"}})["ok"], true);
    for (const bool ok : {false, true}) {
        keys({"F10", "H", "L", "N"});
        dialog_shown(*agent, "newFormattingRule");
        const json rule = orlith_e2e::settled_dialog(*agent);
        ASSERT_EQ(rule["name"], "newFormattingRule");
        EXPECT_EQ(rule["values"]["type"], "cellIs");
        if (ok) {
            agent->ask("ui.click", centre_of(rule, "Format cells that are (value):"));
            agent->ask("ui.text", {{"text", "5"}});
            dialog_until([](const json& d) { return d["values"].value("value", json()) == "5"; });
            keys({"Enter"});
        } else {
            agent->ask("ui.click", centre_of(rule, "Cancel"));
        }
        EXPECT_TRUE(orlith_e2e::dialog_closed(*agent)) << ok << agent->ask("ui.inspect")["result"]["dialog"];
    }
    const json rules = agent->ask("home.manageRules")["result"]["rules"];
    ASSERT_EQ(rules.size(), 1u) << rules;
    EXPECT_EQ(rules[0]["rule"]["CellIs"]["a"], "5") << rules[0];
}

