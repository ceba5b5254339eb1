/*
 * Opens the chart dialogs, clicks at points worked out from the rectangles the dialog itself
 * reports, and checks the outcome in the document rather than in the dialog. Cells are filled and
 * selected before a chart is made, because the chart takes its data from the selection. Each
 * dialog is left to settle before its items are read, and must have closed before the charts are
 * counted.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::centre_of;
using orlith_e2e::dialog_closed;
using orlith_e2e::settled_dialog;

namespace {

class OrlithChartDialogs : public orlith_e2e::OrlithTest {
protected:
    // Pairs in braces that begin with strings become a JSON object, so the cells are set in key
    // order, not in the order written. A refused cell ends this helper only, and the calling test
    // goes on.
    void cells(const json& inputs) {
        for (const auto& [cell, input] : inputs.items())
            ASSERT_EQ(agent->ask("cell.set", {{"cell", cell}, {"input", input}})["ok"], true) << cell;
    }
    // Reads the first sheet afresh at each call, so a result taken before a change does not follow
    // it.
    json charts() { return agent->ask("command", {{"command", "document.inspect"}})["result"]["sheets"][0]["charts"]; }
    // The nth item of that label in the dialog, as "ui.click" takes its centre.
    static json nth_centre(const json& dialog, const std::string& label, std::size_t nth) {
        // Counts from zero, and only items with the label: `&&` skips the increment for the
        // others.
        std::size_t seen = 0;
        for (const auto& item : dialog["items"])
            if (item["label"] == label && seen++ == nth) {
                // The rectangle is left, top, width, height: [10, 20, 40, 10] has its centre at x
                // 30, y 25.
                const json& r = item["rect"];
                return {{"x", r[0].get<double>() + r[2].get<double>() / 2},
                        {"y", r[1].get<double>() + r[3].get<double>() / 2}};
            }
        // Fewer than nth + 1 items carry the label.
        return nullptr;
    }
};

TEST_F(OrlithChartDialogs, InsertChartNeedsDataThenADoubleClickInsertsAndSelects) {
    agent->ask("ui.dialog", {{"name", "recommendedCharts"}});
    const json refused = agent->inspect_until([](const json& seen) { return !seen["message"].is_null(); });
    EXPECT_TRUE(refused["dialog"].is_null());
    EXPECT_EQ(refused["message"]["title"], "Insert Chart");
    EXPECT_EQ(refused["message"]["text"].get<std::string>().find('`'), std::string::npos) << refused["message"];
    agent->ask("ui.message.dismiss");

    cells({{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"A4", "4"}, {"A5", "5"},
           {"B1", "6"}, {"B2", "7"}, {"B3", "8"}, {"B4", "9"}, {"B5", "10"}});
    ASSERT_EQ(agent->ask("selection.set", {{"range", "A1:B5"}})["ok"], true);
    agent->ask("ui.dialog", {{"name", "recommendedCharts"}, {"tab", "All Charts"}});
    const json dialog = settled_dialog(*agent);
    ASSERT_EQ(dialog["name"], "recommendedCharts");
    EXPECT_EQ(dialog["tab"], "All Charts");
    EXPECT_EQ(dialog["values"], json({{"subtype", ""}, {"type", "column"}}));

    json pie = centre_of(dialog, "Pie");
    ASSERT_FALSE(pie.is_null()) << dialog;
    // Makes the single click a double click, which both picks the type and inserts the chart, with
    // no button pressed.
    pie["count"] = 2;
    agent->ask("ui.click", pie);
    ASSERT_TRUE(dialog_closed(*agent)) << agent->ask("ui.inspect")["result"]["message"];
    const json inserted = charts();
    ASSERT_EQ(inserted.size(), 1u) << inserted;
    EXPECT_EQ(inserted[0]["kind"], "Pie");
    // The document gives the new chart's id and the window gives the selected one; the wait allows
    // the selection to follow the insertion.
    const json seen = agent->inspect_until([&](const json& s) { return s["selectedChart"] == inserted[0]["id"]; });
    EXPECT_EQ(seen["selectedChart"], inserted[0]["id"]);
}

TEST_F(OrlithChartDialogs, SelectDataRemovesTheSecondOfThreeSeries) {
    // A1 stays empty: row 1 names the three series and column A holds the categories x and y.
    cells({{"B1", "North"}, {"C1", "East"}, {"D1", "South"}, {"A2", "x"}, {"A3", "y"}, {"B2", "1"}, {"B3", "2"},
           {"C2", "3"}, {"C3", "4"}, {"D2", "5"}, {"D3", "6"}});
    ASSERT_EQ(agent->ask("selection.set", {{"range", "A1:D3"}})["ok"], true);
    const json added = agent->ask("command", {{"command", "insert.chart"}, {"params", {{"type", "column"}}}});
    ASSERT_EQ(added["ok"], true) << added;
    const json id = added["result"]["chart"];

    agent->ask("ui.dialog", {{"name", "selectData"}, {"chart", id}});
    const json dialog = settled_dialog(*agent);
    ASSERT_EQ(dialog["name"], "selectData") << agent->ask("ui.inspect")["result"]["message"];
    EXPECT_EQ(dialog["values"]["names"], json({"North", "East", "South"}));
    EXPECT_EQ(dialog["values"]["range"], "=Sheet1!A1:D3");

    // Index 1 is the second Remove, the one for East.
    agent->ask("ui.click", nth_centre(dialog, "Remove", 1));
    // The removal is only noted in the dialog's values until Enter applies it, so Enter must wait
    // until the note is there.
    agent->inspect_until(
        [](const json& s) { return s["dialog"].is_object() && s["dialog"]["values"]["remove"] == json::array({1}); });
    agent->ask("ui.key", {{"key", "Enter"}});
    ASSERT_TRUE(dialog_closed(*agent)) << agent->ask("ui.inspect")["result"]["message"];
    EXPECT_EQ(charts()[0]["series"], 2) << charts();
}

}  // namespace
