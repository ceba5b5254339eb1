/*
 * Checks which chart types are recommended for a range, both by calling recommend_charts directly
 * and through the commands that list the recommendations or insert the best one. The helpers build
 * a grid as JSON rows and put it at A1 of a one-sheet workbook, so the ranges in the cases are
 * positions in that grid. The numbers of series and points, the labels and negative values decide
 * the list. Its first entry is the type that gets inserted when the caller gives none.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chart_fixture.h"
#include "orlith_engine/cmd/insert.h"
#include "structure_fixture.h"

namespace {

namespace insert = orlith_engine::cmd::insert;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::put_grid;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::ChartKind;
using orlith_model::workbook::Workbook;

Session session_of(const json& rows) {
    Workbook book = book_of({"S"});
    put_grid(*book.sheet_mut(0), "A1", rows);
    return session_with(std::move(book));
}

// A heading and then one row per value, each labelled in the first column.
json labelled(const std::vector<double>& values) {
    json rows = json::array({{"Month", "Sales"}});
    // `rows` is an array, so push_back adds the braced pair as a row of two cells; on a JSON
    // object the same call would add a key with its value.
    for (std::size_t i = 0; i < values.size(); ++i) rows.push_back({"m" + std::to_string(i + 1), values[i]});
    return rows;
}

// Two numeric columns under headings, `n` rows of values.
json two_columns(int n, bool labels) {
    json rows = json::array();
    // The label column makes the grid one column wider: 12 rows of values fill A1:C13 with labels
    // and A1:B13 without.
    rows.push_back(labels ? json{"Month", "a", "b"} : json{"a", "b"});
    for (int i = 0; i < n; ++i) rows.push_back(labels ? json{"m", i, i * 2} : json{i, i * 2});
    return rows;
}

std::string labels_of(const std::vector<insert::Recommendation>& list) {
    std::string out;
    for (const auto& r : list) out += (out.empty() ? "" : ", ") + std::string(r.label);
    return out;
}

// Twelve points still get a list led by Clustered Column; the thirteenth brings Line to the front.
// Pie and Doughnut appear for one series of up to twelve points without a negative value, but not
// for a single number. The stacked types show up with two series, and two numeric columns without
// labels put Scatter first.
TEST(RecommendCharts, TheFirstRuleThatFitsTheDataChoosesTheList) {
    std::vector<double> twelve(12, 3.0);
    std::vector<double> negative = twelve;
    // One value below zero, the sixth of twelve, is enough to remove Pie and Doughnut, whereas
    // twelve zeros keep them.
    negative[5] = -1;
    const struct {
        const char* what;
        json rows;
        const char* range;
        const char* labels;
    } cases[] = {
        {"two numeric columns", two_columns(12, false), "A1:B13", "Scatter, Line with Markers, Clustered Column"},
        {"two series with labels", two_columns(12, true), "A1:C13",
         "Clustered Column, Clustered Bar, Stacked Column, Line with Markers, Stacked Bar"},
        {"two series of 13 points", two_columns(13, true), "A1:C14", "Line, Clustered Column, Area, Stacked Column"},
        {"two rows of numbers run by rows", json{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}, "A1:E2",
         "Clustered Column, Clustered Bar, Stacked Column, Line with Markers, Stacked Bar"},
        {"twelve labelled values", labelled(twelve), "A1:B13",
         "Clustered Column, Clustered Bar, Pie, Doughnut, Line with Markers"},
        {"a negative value", labelled(negative), "A1:B13", "Clustered Column, Clustered Bar, Line with Markers"},
        {"zeros", labelled(std::vector<double>(12, 0.0)), "A1:B13",
         "Clustered Column, Clustered Bar, Pie, Doughnut, Line with Markers"},
        {"one number", json{{4}}, "A1", "Clustered Column, Clustered Bar, Line with Markers"},
        {"thirteen points", labelled(std::vector<double>(13, 1.0)), "A1:B14", "Line, Clustered Column, Area"},
        {"texts among the numbers", json{{"Sales"}, {"n/a"}, {2}, {true}}, "A1:A4",
         "Clustered Column, Clustered Bar, Pie, Doughnut, Line with Markers"},
    };
    for (const auto& c : cases) {
        const Session session = session_of(c.rows);
        const auto list = insert::recommend_charts(session, {{"range", c.range}});
        ASSERT_TRUE(list) << c.what << ": " << list.error().message();
        EXPECT_EQ(labels_of(*list), c.labels) << c.what;
    }
}

TEST(RecommendCharts, TheCommandListsTypesSubtypesAndLabelsAndLeavesNoTrace) {
    Session session = session_of(two_columns(12, false));
    // nlohmann::json writes object keys in alphabetical order, hence label, subtype, type in the
    // expected text.
    EXPECT_EQ(exec(session, "insert.chartRecommendations", {{"range", "A1:B13"}}),
              R"([{"label":"Scatter","subtype":"","type":"scatter"},)"
              R"({"label":"Line with Markers","subtype":"markers","type":"line"},)"
              R"({"label":"Clustered Column","subtype":"","type":"column"}])");
    EXPECT_TRUE(session.journal.empty());
    EXPECT_TRUE(session.active_doc()->undo.empty());
    EXPECT_TRUE(sheet_at(session).charts.empty());
}

// A `type` key, even with null, bypasses the recommendation: cells with text alone then still give
// a chart, and null gives ColumnClustered. Without `type` the `subtype` has no effect, so thirteen
// points with `stacked` become a plain Line.
TEST(RecommendedCharts, InsertsTheBestTypeUnlessOneIsGiven) {
    // Plain braces around the pair would make an object with the key `a`, not a grid with one row.
    const json text_row = json::array({json::array({"a", "b"})});
    // In the last case the sheet holds just A1:B1, yet A1:ALM1000 is refused, so the limit applies
    // to the range as written. The error names `insert.chart`, not the command that was run.
    const struct {
        json rows;
        json params;
        std::string result;
        std::optional<ChartKind> kind;  // none: no chart
    } cases[] = {
        {two_columns(12, false), {{"range", "A1:B13"}}, R"({"chart":1})", ChartKind::Scatter},
        {labelled(std::vector<double>(13, 1.0)), {{"range", "A1:B14"}, {"subtype", "stacked"}}, R"({"chart":1})",
         ChartKind::Line},
        {text_row, {{"range", "A1:B1"}, {"type", "bar"}}, R"({"chart":1})", ChartKind::BarClustered},
        {text_row, {{"range", "A1:B1"}, {"type", nullptr}}, R"({"chart":1})", ChartKind::ColumnClustered},
        {text_row, {{"range", "A1:B1"}}, "error: Select data for the chart first.", std::nullopt},
        {text_row, json::object(), "error: Select data for the chart first.", std::nullopt},
        {text_row, {{"range", "A1:ALM1000"}},
         "error: invalid parameters for `insert.chart`: range too large for a chart", std::nullopt},
    };
    for (const auto& c : cases) {
        Session session = session_of(c.rows);
        EXPECT_EQ(exec(session, "insert.recommendedCharts", c.params), c.result) << c.params;
        const auto& charts = sheet_at(session).charts;
        if (!c.kind) {
            EXPECT_TRUE(charts.empty()) << c.params;
            EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
        } else {
            ASSERT_EQ(charts.size(), 1u) << c.params;
            EXPECT_EQ(charts[0].kind, *c.kind) << c.params;
        }
    }
}

// Without a number in the range the function returns an error, not an empty list, so callers have
// to test the result before they read it.
TEST(RecommendCharts, TextAloneIsNoDataForAChart) {
    const Session session = session_of(json::array({json::array({"a", "b"}), json::array({"c", nullptr})}));
    const auto list = insert::recommend_charts(session, {{"range", "A1:B2"}});
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error().message(), "Select data for the chart first.");
}

}  // namespace
