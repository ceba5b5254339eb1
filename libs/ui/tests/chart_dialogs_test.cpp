/*
 * Tests the model behind the Insert Chart and Select Data dialogs without drawing a window. A
 * Dialog holds the tab, the selected row and a JSON object of values; choosing a tab or a row
 * rewrites the values, and insert_params and select_data_params turn them into the arguments of a
 * command. Recommendations and values may hold members of the wrong type, which are read as absent
 * or empty instead of failing. The last group runs on an open document, because opening and
 * preview depend on its selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/dialogs/charts.h"

namespace {

using nlohmann::json;
using orlith_ui::dialogs::ChartChoice;
using orlith_ui::dialogs::ChartInserted;
using orlith_ui::dialogs::Dialog;
using orlith_ui::dialogs::SeriesRow;
using orlith_ui::icons::Icon;
namespace dialogs = orlith_ui::dialogs;

Dialog insert_dialog(const json& recommendations, const json& argument) {
    return dialogs::insert_chart_dialog(recommendations, argument);
}

// Each element of the recommended array becomes one row, even the plain text "not an object", so
// that row numbers keep matching the positions in the data. A member that is not text reads as
// empty: {"subtype": 3, "label": "No type"} becomes {"", "", "No type"}. Data that is no array
// gives no rows.
TEST(InsertChartModel, ListsFollowTheTabAndTakeOnlyTextMembers) {
    const json recommended = json::parse(R"([
        {"type": "bar", "subtype": "stacked", "label": "Stacked Bar"},
        {"type": "pie", "subtype": ""},
        {"subtype": 3, "label": "No type"},
        "not an object"
    ])");
    const struct {
        json argument;
        json data;
        std::size_t count;
        std::vector<ChartChoice> first;  // the leading entries
    } cases[] = {
        {{{"tab", "All Charts"}},
         json::array(),
         20,
         {{"column", "", "Clustered Column"}, {"column", "stacked", "Stacked Column"},
          {"column", "stacked100", "100% Stacked Column"}, {"bar", "", "Clustered Bar"}}},
        {json::object(),
         recommended,
         4,
         {{"bar", "stacked", "Stacked Bar"}, {"pie", "", ""}, {"", "", "No type"}, {"", "", ""}}},
        // Only that exact text picks the fixed list.
        {{{"tab", "all charts"}}, recommended, 4, {{"bar", "stacked", "Stacked Bar"}}},
        {{{"tab", "All Charts"}}, json(nullptr), 20, {{"column", "", "Clustered Column"}}},
        {json::object(), json::object({{"type", "bar"}}), 0, {}},
        {json::object(), json(nullptr), 0, {}},
    };
    for (const auto& c : cases) {
        const Dialog dialog = insert_dialog(c.data, c.argument);
        const auto list = dialogs::chart_choices(dialog);
        // The size is asserted before the loop, since list[i] would read past the end of a shorter
        // list.
        ASSERT_EQ(list.size(), c.count) << c.argument << c.data;
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(list[i], c.first[i]) << i << c.data;
    }
    const auto all = dialogs::chart_choices(insert_dialog(nullptr, {{"tab", "All Charts"}}));
    std::vector<std::string> labels;
    for (const auto& choice : all) labels.push_back(choice.label);
    // The order is part of the contract: other tests here choose by row number, counted from 0,
    // with Clustered Bar at 3, Pie at 9 and Scatter at 13. A new entry in the middle shifts those
    // behind it.
    EXPECT_EQ(labels, (std::vector<std::string>{"Clustered Column", "Stacked Column", "100% Stacked Column",
                                                "Clustered Bar", "Stacked Bar", "100% Stacked Bar", "Line",
                                                "Line with Markers", "Stacked Line", "Pie", "Doughnut", "Area",
                                                "Stacked Area", "Scatter", "Scatter with Lines", "Radar", "Histogram",
                                                "Waterfall", "Funnel", "Combo"}));
}

// An entry without a type still counts as chosen and gives empty texts. An empty list leaves the
// values without members, and insert_params then writes null for both, so the command can tell the
// two apart. An argument that is a bare text instead of an object names no tab, and the
// recommended one opens.
TEST(InsertChartModel, OpeningSelectsTheFirstEntryAndOkSendsItsValues) {
    const struct {
        json argument;
        json data;
        const char* tab;
        json values;
        json params;
    } cases[] = {
        {{{"tab", "All Charts"}}, json::array(), "All Charts", {{"subtype", ""}, {"type", "column"}},
         {{"subtype", ""}, {"type", "column"}}},
        {json::object(), json::parse(R"([{"type": "line", "subtype": "markers", "label": "Line with Markers"}])"),
         "Recommended Charts", {{"subtype", "markers"}, {"type", "line"}}, {{"subtype", "markers"}, {"type", "line"}}},
        {json::object(), json::parse(R"([{"label": "Odd"}])"), "Recommended Charts", {{"subtype", ""}, {"type", ""}},
         {{"subtype", ""}, {"type", ""}}},
        // Nothing to choose: nothing chosen, and OK says so with nulls.
        {json::object(), json::array(), "Recommended Charts", json::object(), {{"subtype", nullptr}, {"type", nullptr}}},
        {json("All Charts"), json(nullptr), "Recommended Charts", json::object(),
         {{"subtype", nullptr}, {"type", nullptr}}},
    };
    for (const auto& c : cases) {
        const Dialog dialog = insert_dialog(c.data, c.argument);
        EXPECT_EQ(dialog.kind, "recommendedCharts");
        EXPECT_EQ(dialog.title, "Insert Chart");
        EXPECT_EQ(dialog.tab, c.tab) << c.argument;
        // The row is 0 even when the list is empty, so a selected row of 0 does not prove that
        // there is an entry.
        EXPECT_EQ(dialog.selected, 0u);
        EXPECT_EQ(dialog.values, c.values) << c.data;
        EXPECT_EQ(dialogs::insert_params(dialog.values), c.params) << c.data;
    }
}

// The wanted type is looked up in the list of the tab that opens: "pie" is found at row 9 of the
// fixed list, "line" at row 1 of the two recommendations. A type that the list lacks, such as
// "bubble", or one that is not text falls back to row 0.
TEST(InsertChartModel, OpeningOnATypeChoosesItsFirstEntry) {
    const json two = json::parse(R"([{"type": "column", "label": "A"}, {"type": "line", "label": "B"}])");
    const struct {
        json argument, data;
        std::uint32_t selected;
        json values;
    } cases[] = {
        {{{"tab", "All Charts"}, {"type", "pie"}}, json::array(), 9, {{"subtype", ""}, {"type", "pie"}}},
        {{{"tab", "All Charts"}, {"type", "scatter"}}, json::array(), 13, {{"subtype", ""}, {"type", "scatter"}}},
        {{{"tab", "All Charts"}, {"type", "bubble"}}, json::array(), 0, {{"subtype", ""}, {"type", "column"}}},
        {{{"type", "line"}}, two, 1, {{"subtype", ""}, {"type", "line"}}},
        {{{"type", 3}}, two, 0, {{"subtype", ""}, {"type", "column"}}},
    };
    for (const auto& c : cases) {
        const Dialog dialog = insert_dialog(c.data, c.argument);
        EXPECT_EQ(dialog.selected, c.selected) << c.argument;
        EXPECT_EQ(dialog.values, c.values) << c.argument;
    }
}

TEST(InsertChartModel, TabsAndRowsChangeTheChoiceOnlyWithinTheList) {
    Dialog dialog = insert_dialog(json::parse(R"([{"type": "pie", "label": "Pie"}])"), json::object());
    dialogs::choose_tab(dialog, "All Charts");
    dialogs::select_chart(dialog, 9);
    EXPECT_EQ(dialog.values, json({{"subtype", ""}, {"type", "pie"}}));
    // The list has 20 entries, rows 0 to 19, so 20 is the first number to be refused.
    dialogs::select_chart(dialog, 20);
    EXPECT_EQ(dialog.selected, 9u) << "past the list: nothing changes";
    // Choosing the tab that is already open must not go back to row 0, as a real change of tab
    // does below.
    dialogs::choose_tab(dialog, "All Charts");
    EXPECT_EQ(dialog.selected, 9u) << "a click on the current tab does nothing";
    dialogs::select_chart(dialog, 14);
    // Row 14 exists in the long list but not among the recommendations, which hold one entry. The
    // change of tab therefore has to reset the row and take the values from the new list together,
    // or the two would disagree.
    dialogs::choose_tab(dialog, "Recommended Charts");
    EXPECT_EQ(dialog.selected, 0u);
    EXPECT_EQ(dialog.values, json({{"subtype", ""}, {"type", "pie"}}));

    // A tab with nothing to choose keeps the last choice for OK.
    Dialog empty = insert_dialog(json::array(), {{"tab", "All Charts"}});
    dialogs::select_chart(empty, 3);
    dialogs::choose_tab(empty, "Recommended Charts");
    // The row stays at 3, the Clustered Bar of the other tab, although the list now shown is
    // empty. Code that uses the selected row as an index must check the list's size first.
    EXPECT_EQ(empty.selected, 3u);
    EXPECT_EQ(dialogs::insert_params(empty.values), json({{"subtype", ""}, {"type", "bar"}}));
}

// The type is compared exactly, so "Pie" with a capital gets the general chart icon, like an
// unknown type or an empty one.
TEST(InsertChartModel, IconsGoByType) {
    const struct {
        const char* type;
        Icon icon;
    } cases[] = {
        {"column", Icon::ColumnChart}, {"bar", Icon::ColumnChart},   {"combo", Icon::ColumnChart},
        {"funnel", Icon::ColumnChart}, {"histogram", Icon::ColumnChart}, {"waterfall", Icon::ColumnChart},
        {"line", Icon::LineChart},     {"area", Icon::LineChart},    {"radar", Icon::LineChart},
        {"pie", Icon::PieChart},       {"doughnut", Icon::PieChart}, {"scatter", Icon::ScatterChart},
        {"bubble", Icon::ScatterChart}, {"stock", Icon::Chart},      {"", Icon::Chart},
        {"Pie", Icon::Chart},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogs::chart_icon(c.type), c.icon) << c.type;
    // The numbers behind the names are pinned as well: moving an entry of the Icon enum fails here
    // even though the comparisons by name still hold.
    EXPECT_EQ(static_cast<int>(dialogs::chart_icon("doughnut")), 64);
    EXPECT_EQ(static_cast<int>(dialogs::chart_icon("bubble")), 65);
    EXPECT_EQ(static_cast<int>(dialogs::chart_icon("stock")), 61);
}

TEST(InsertChartModel, InsertionSelectsTheChartItsResultNames) {
    // A chart number counts when it is a whole number that fits 32 bits: 4294967295 is the largest
    // one taken, and 4294967296 is refused instead of wrapping to 0. Any other successful result
    // selects nothing and reports no error. For a failure, the leading "command `insert.chart`
    // failed: " is cut off, and an error without that lead is passed on whole.
    const struct {
        orlith_core::Result<json> outcome;
        ChartInserted inserted;
    } cases[] = {
        {json::parse(R"({"chart": 3})"), {3, std::nullopt}},
        {json{{"chart", 4294967295u}}, {4294967295u, std::nullopt}},
        {json::parse(R"({"chart": 3.5})"), {std::nullopt, std::nullopt}},
        {json::parse(R"({"chart": -1})"), {std::nullopt, std::nullopt}},
        {json{{"chart", 4294967296u}}, {std::nullopt, std::nullopt}},
        {json::object(), {std::nullopt, std::nullopt}},
        {json{{"chart", 7u}}, {7, std::nullopt}},
        {json{{"chart", "7"}}, {std::nullopt, std::nullopt}},
        {json(nullptr), {std::nullopt, std::nullopt}},
        {json::array({7}), {std::nullopt, std::nullopt}},
        {orlith_core::fail("command `insert.chart` failed: Select data for the chart first."),
         {std::nullopt, "Select data for the chart first."}},
        {orlith_core::fail("unknown command `insert.chart`"), {std::nullopt, "unknown command `insert.chart`"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogs::chart_inserted(c.outcome), c.inserted)
            << (c.outcome ? c.outcome.value().dump() : c.outcome.error());
}

// The members ending in 0 hold the texts the dialog opened with; select_data_params compares range
// with range0 and categories with categories0 to see what changed. The second name is empty so
// that a row has to make one up.
json three_series(json remove = json::array()) {
    return {{"chart", 3},      {"range", "=Sheet1!A1:D5"}, {"range0", "=Sheet1!A1:D5"},
            {"categories", ""}, {"categories0", ""},         {"names", {"North", "", "South"}},
            {"remove", std::move(remove)}};
}

TEST(SelectDataModel, RowsNameEverySeriesAndKeepTheLastOne) {
    // A row is its name, whether it is marked for removal and whether it can be removed. An empty
    // or non-text name becomes "Series" and the position counted from 1, so index 1 gives
    // "Series2". A marked row cannot be removed again, nor can the last unmarked one: with 0 and 2
    // marked, row 1 is held, while with just 2 marked both others stay removable.
    const struct {
        json values;
        std::vector<SeriesRow> rows;
    } cases[] = {
        {three_series(), {{"North", false, true}, {"Series2", false, true}, {"South", false, true}}},
        {three_series({0, 2}), {{"North", true, false}, {"Series2", false, false}, {"South", true, false}}},
        {three_series({2}), {{"North", false, true}, {"Series2", false, true}, {"South", true, false}}},
        // Marks that are not whole numbers do not count.
        {three_series({"0", -1, 1.5, nullptr}), {{"North", false, true}, {"Series2", false, true}, {"South", false, true}}},
        {{{"names", {"Only"}}, {"remove", json::array()}}, {{"Only", false, false}}},
        {{{"names", {7, nullptr}}}, {{"Series1", false, true}, {"Series2", false, true}}},
        {{{"names", "North"}}, {}},
        {json::object(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogs::series_rows(c.values), c.rows) << c.values;
}

TEST(SelectDataModel, MarksAreKeptInOrderAndKeepDropsThem) {
    json values = three_series();
    dialogs::mark_series(values, 2);
    dialogs::mark_series(values, 0);
    // Marks stay in the order they were made and are not sorted: 2 and then 0 gives [2, 0].
    EXPECT_EQ(values["remove"], json({2, 0}));
    EXPECT_FALSE(dialogs::series_rows(values)[1].removable);
    dialogs::keep_series(values, 2);
    EXPECT_EQ(values["remove"], json::array({0}));
    EXPECT_TRUE(dialogs::series_rows(values)[1].removable);
    // keep_series takes out each mark of the series, not just the first, and drops marks that are
    // no numbers on the way, so [1, "x", 1] ends empty.
    values["remove"] = {1, "x", 1};
    dialogs::keep_series(values, 1);
    EXPECT_EQ(values["remove"], json::array());
}

TEST(SelectDataModel, OkSendsOnlyWhatChanged) {
    const auto edited = [](json edits, json remove = json::array()) {
        json values = three_series(std::move(remove));
        // A merge patch replaces just the members it names. A null in it would delete the member,
        // so a cleared text is passed as "".
        values.merge_patch(edits);
        return values;
    };
    // A changed range leaves the removals out, even when series are marked, and takes the
    // categories along unless they are empty, even if those did not change. With the old range,
    // the removals go in their marked order, and the categories go just when they differ from
    // categories0, so clearing them sends "". Arguments with nothing but the chart mean that
    // nothing changed.
    const struct {
        json values;
        json params;
    } cases[] = {
        {edited(json::object(), {1, 0}), {{"chart", 3}, {"removeSeries", {1, 0}}}},
        {edited({{"range", "=Sheet1!A1:C5"}}, {1}), {{"chart", 3}, {"range", "=Sheet1!A1:C5"}}},
        {edited({{"range", "=Sheet1!A1:C5"}, {"categories", "=Sheet1!A2:A5"}, {"categories0", "=Sheet1!A2:A5"}}, {1}),
         {{"categories", "=Sheet1!A2:A5"}, {"chart", 3}, {"range", "=Sheet1!A1:C5"}}},
        {edited({{"categories", "=Sheet1!A2:A5"}}), {{"categories", "=Sheet1!A2:A5"}, {"chart", 3}}},
        {edited({{"categories", ""}, {"categories0", "=Sheet1!A2:A5"}}), {{"categories", ""}, {"chart", 3}}},
        {edited(json::object()), {{"chart", 3}}},
        // Absent texts count as empty.
        {{{"chart", 3}, {"range", ""}}, {{"chart", 3}}},
        {{{"range", "A1:B2"}}, {{"chart", nullptr}, {"range", "A1:B2"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogs::select_data_params(c.values), c.params) << c.values;
}

class ChartDialogsOnADocument : public Controller {
protected:
    // Fills A1:B3 with two columns of three numbers and leaves them selected, which the preview
    // reads as two series. A failed ASSERT_TRUE leaves this helper but not the test that called
    // it.
    void numbers() {
        const char* cells[][2] = {{"A1", "1"}, {"B1", "2"}, {"A2", "3"}, {"B2", "4"}, {"A3", "5"}, {"B3", "6"}};
        for (const auto& [cell, input] : cells)
            ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}})) << cell;
        select("A1:B3");
    }
    void select(const char* range) { ASSERT_TRUE(app.session.run("selection.set", {{"range", range}})) << range; }
};

TEST_F(ChartDialogsOnADocument, InsertChartOpensOnlyOverRecommendations) {
    EXPECT_FALSE(dialogs::open_insert_chart(app, json::object()));
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Insert Chart");
    // Raw command errors wrap the command's name in backquotes; finding none shows that the user
    // gets just the reason.
    EXPECT_EQ(app.message->second.find("`"), std::string::npos) << app.message->second;
    EXPECT_FALSE(app.message->second.empty());

    // Clearing the first message makes the later check speak for the second opening alone.
    app.message.reset();
    numbers();
    const auto dialog = dialogs::open_insert_chart(app, json::object());
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(app.message);
    ASSERT_TRUE(dialog->data && dialog->data->is_array() && !dialog->data->empty()) << *dialog->data;
    EXPECT_EQ(dialog->values["type"], (*dialog->data)[0]["type"]);
}

TEST_F(ChartDialogsOnADocument, PreviewFollowsTheSelectionTheWorkbookAndTheChoice) {
    numbers();
    Dialog dialog = insert_dialog(nullptr, {{"tab", "All Charts"}});
    // Gives 0 both for no preview and for a chart without series, so the check after closing the
    // document calls chart_preview itself. The preview is fetched again on each call, because the
    // selection, the cells or the choice may have changed since.
    const auto series = [&] {
        const auto* preview = dialogs::chart_preview(app, dialog);
        return preview != nullptr ? preview->chart.series.size() : 0;
    };
    EXPECT_EQ(series(), 2u);
    const auto* first = dialogs::chart_preview(app, dialog);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->chart.kind, orlith_model::features::ChartKind::ColumnClustered);

    dialogs::select_chart(dialog, 9);
    ASSERT_NE(dialogs::chart_preview(app, dialog), nullptr);
    EXPECT_EQ(dialogs::chart_preview(app, dialog)->chart.kind, orlith_model::features::ChartKind::Pie);
    select("A1:A3");
    EXPECT_EQ(series(), 1u);
    // One number in C1 is enough for column C to count as the third series of A1:C3.
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "C1"}, {"input", "7"}}));
    select("A1:C3");
    EXPECT_EQ(series(), 3u);
    select("A:A");
    EXPECT_EQ(series(), 0u) << "too large: no chart";
    app.session.close_document(0);
    EXPECT_EQ(dialogs::chart_preview(app, dialog), nullptr);
}

TEST_F(ChartDialogsOnADocument, SelectDataNeedsAChartOfTheActiveSheet) {
    // The first number is written as a fraction, the second is whole but names no chart on this
    // sheet, and the last argument has no number; the user gets the same message for all three.
    for (const json& argument : {json::parse(R"({"chart": 3.0})"), json::parse(R"({"chart": 0})"), json::object()}) {
        app.message.reset();
        EXPECT_FALSE(dialogs::open_select_data(app, argument)) << argument;
        EXPECT_EQ(app.message, orlith_ui::Message("Select Data", "Select a chart first.")) << argument;
    }
}

}  // namespace
