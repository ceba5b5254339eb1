/*
 * Drives the chart dialogs through real window frames: clicks and keys go in, and the commands
 * sent on OK are read back from `routes` and compared as a whole. A command that succeeds closes
 * the dialog, while one that fails leaves it open with its edits and sets app.message. The tests
 * therefore check the dialog, the message, the route and the sheet together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_sheet_frames.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;

class ChartDialogWindow : public DialogSheetWindow {
protected:
    // Three series of numbers with names over A1:D4, selected.
    void three_series() {
        // C1 is left empty so that the second series has no name and shows as "Series2"; A2 to A4
        // are the category labels.
        cells({{"B1", "North"}, {"D1", "South"}, {"A2", "x"}, {"A3", "y"}, {"A4", "z"}, {"B2", "1"}, {"B3", "2"},
               {"B4", "3"}, {"C2", "4"}, {"C3", "5"}, {"C4", "6"}, {"D2", "7"}, {"D3", "8"}, {"D4", "9"}});
        select("A1:D4");
    }

    // A marked series shows Keep in place of Remove, so the list has one entry for each unmarked
    // series, in row order.
    std::vector<bool> remove_enabled() const {
        std::vector<bool> enabled;
        for (const auto& i : app.dialog->items)
            if (i.label == "Remove") enabled.push_back(i.enabled);
        return enabled;
    }

    std::uint64_t only_chart() {
        const auto& charts = app.session.active_doc()->wb->sheet(0)->charts;
        EXPECT_EQ(charts.size(), 1u);
        // An empty list gives 0, since front() must not be called on it; the failed expectation
        // above is already recorded.
        return charts.empty() ? 0 : charts.front().id;
    }
};

TEST_F(ChartDialogWindow, ADoubleClickInsertsTheChartAndSelectsIt) {
    three_series();
    open("recommendedCharts", {{"tab", "All Charts"}});
    EXPECT_EQ(app.dialog->tab, "All Charts");
    // Dear ImGui joins two presses into a double click only within this time, so it is set before
    // the clicks are sent.
    ImGui::GetIO().MouseDoubleClickTime = 0.3f;
    click_nth("Pie", 0, 2);
    ASSERT_FALSE(app.dialog) << (app.message ? app.message->second : "still open");
    EXPECT_EQ(routes, json::array({json::array({"run_command", "insert.chart", {{"subtype", ""}, {"type", "pie"}}})}));
    const auto& charts = app.session.active_doc()->wb->sheet(0)->charts;
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts.front().kind, orlith_model::features::ChartKind::Pie);
    EXPECT_EQ(app.selected_object, std::optional<std::uint32_t>(static_cast<std::uint32_t>(charts.front().id)));
}

TEST_F(ChartDialogWindow, AFailedInsertionKeepsTheDialogWithItsMessage) {
    three_series();
    open("recommendedCharts", json::object());
    click_nth("All Charts", 0);
    EXPECT_EQ(app.dialog->tab, "All Charts");
    click_nth("Stacked Bar", 0);
    EXPECT_EQ(app.dialog->values, json({{"subtype", "stacked"}, {"type", "bar"}}));
    EXPECT_TRUE(item("Stacked Bar")->on);
    // The command works on the selection at the time of OK, so moving it to a whole column after
    // the choice makes the insertion fail.
    select("A:A");
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Insert Chart");
    EXPECT_EQ(routes, json::array({json::array({"run_command", "insert.chart", {{"subtype", "stacked"}, {"type", "bar"}}})}));
    EXPECT_TRUE(app.session.active_doc()->wb->sheet(0)->charts.empty());
}

TEST_F(ChartDialogWindow, SelectDataRemovesSeriesButNeverTheLast) {
    three_series();
    ASSERT_TRUE(app.session.run("insert.chart", {{"type", "column"}}));
    const std::uint64_t chart = only_chart();
    open("selectData", json::parse("{\"chart\": " + std::to_string(chart) + "}"));
    EXPECT_EQ(app.dialog->values["names"], json({"North", "Series2", "South"}));
    EXPECT_EQ(remove_enabled(), (std::vector<bool>{true, true, true}));

    // The number counts the buttons with that label still on show. Remove 2 and Remove 0 mark
    // series 2 and 0. Keep 1 then belongs to series 2 and leaves [0]. Series 0 still shows Keep,
    // so Remove 1 is series 2 again and the marks end as [0, 2], the order the command receives.
    click_nth("Remove", 2);
    click_nth("Remove", 0);
    EXPECT_EQ(app.dialog->values["remove"], json({2, 0}));
    EXPECT_EQ(remove_enabled(), (std::vector<bool>{false}));
    click_nth("Keep", 1);
    EXPECT_EQ(remove_enabled(), (std::vector<bool>{true, true}));
    click_nth("Remove", 1);
    dialog_frame({press(Key::Enter)});
    ASSERT_FALSE(app.dialog) << (app.message ? app.message->second : "still open");
    EXPECT_EQ(routes, json::array({json::array(
                          {"run_command", "chart.selectData", {{"chart", chart}, {"removeSeries", {0, 2}}}})}));
    EXPECT_EQ(app.session.active_doc()->wb->sheet(0)->charts.front().series.size(), 1u);
}

TEST_F(ChartDialogWindow, SelectDataClosesWithoutACommandWhenNothingChanged) {
    three_series();
    ASSERT_TRUE(app.session.run("insert.chart", {{"type", "line"}}));
    open("selectData", json::parse("{\"chart\": " + std::to_string(only_chart()) + "}"));
    click_nth("Remove", 1);
    // Series 1 is the only marked one, so its Keep button is number 0. The marks are empty again
    // and OK has nothing to send.
    click_nth("Keep", 0);
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(routes, json::array());
}

TEST_F(ChartDialogWindow, SelectDataKeepsItsEditsWhenTheCommandFails) {
    three_series();
    ASSERT_TRUE(app.session.run("insert.chart", {{"type", "column"}}));
    const std::uint64_t chart = only_chart();
    open("selectData", json::parse("{\"chart\": " + std::to_string(chart) + "}"));
    // Written straight into the values that OK reads, without typing into the box.
    app.dialog->values["range"] = "Nowhere!A1:B2";
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Select Data Source");
    EXPECT_EQ(app.message->second, "no such sheet");
    EXPECT_EQ(app.dialog->values["range"], "Nowhere!A1:B2");
    // A new range takes the category labels along.
    EXPECT_EQ(routes, json::array({json::array({"run_command", "chart.selectData",
                                                {{"categories", "=Sheet1!$A$2:$A$4"},
                                                 {"chart", chart},
                                                 {"range", "Nowhere!A1:B2"}}})}));
}

}  // namespace
