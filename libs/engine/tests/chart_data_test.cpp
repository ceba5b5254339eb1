/*
 * Runs `chart.selectData`, `chart.move` and `chart.changeType` by name against an in-memory
 * workbook, then compares the reply text, the resulting chart and the undo stack with expected
 * values. The shared fixture places a line chart over a sales block, and each table case gets a
 * fresh session, so no case sees the edits of another. For data changes the chart is flattened
 * into a short string, which lets one comparison cover source, orientation and series. The refusal
 * tables also require that a failed command leaves the undo stack empty.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chart_fixture.h"
#include "orlith_engine/cmd/insert.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::put_sales;
using orlith_engine::testing::series_text;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::Series;

// A two-series line chart with id 3 on the first sheet, which holds the sales block.
Session sales_session(std::initializer_list<std::string_view> sheets = {"Sheet1", "Sheet2"},
                      ChartKind kind = ChartKind::Line) {
    auto book = book_of(sheets);
    put_sales(*book.sheet_mut(0));
    Chart chart;
    chart.id = 3;
    chart.kind = kind;
    chart.anchor.cell = cell("F1");
    // A non-zero offset lets the move test tell a kept offset from a reset one.
    chart.anchor.dx = 7;
    for (const char* values : {"Sheet1!$B$2:$B$13", "Sheet1!$C$2:$C$13"}) {
        Series series;
        series.values = values;
        series.categories = "Sheet1!$A$2:$A$13";
        chart.series.push_back(series);
    }
    book.sheet_mut(0)->charts = {chart};
    return session_with(std::move(book));
}

// Takes the last chart in the list, which is also the one a command picks when it gets no `chart`
// parameter. The reference points into the session's workbook, so a test that compares before and
// after must copy the chart first.
const Chart& chart_in(const Session& session, std::size_t sheet = 0) { return sheet_at(session, sheet).charts.back(); }

// The source, orientation and series of a chart, one series per line.
std::string data_of(const Chart& c) {
    // A chart whose series were never built from one range has no source and prints `-`; a single
    // absent part of a series prints the same way.
    std::string out = c.source.value_or("-") + (c.by_rows ? " rows" : " columns");
    for (const Series& s : c.series) out += "\n" + series_text(s);
    return out;
}

TEST(ChartSelectData, ReplacesTrimsAndLabelsTheSeries) {
    // The first case lists both series for removal, yet series 0 stays, because a chart keeps at
    // least one; index 7 is ignored. Blank categories, with or without `=`, clear them. Without
    // `byRows` the shape decides: A1:C3 is 3 by 3 and is read in columns, A1:D2 is 4 wide and 2
    // high and is read in rows. In the last case the range first yields series B, C and D, removal
    // of 0 and 1 leaves D, and the given categories replace those from the range.
    const struct {
        json params;
        const char* want;
    } cases[] = {
        {{{"removeSeries", {0, 0, 1}}}, "- columns\n-|Sheet1!$A$2:$A$13|Sheet1!$B$2:$B$13"},
        {{{"removeSeries", {1, 7}}}, "- columns\n-|Sheet1!$A$2:$A$13|Sheet1!$B$2:$B$13"},
        {{{"categories", ""}}, "- columns\n-|-|Sheet1!$B$2:$B$13\n-|-|Sheet1!$C$2:$C$13"},
        {{{"categories", " = "}}, "- columns\n-|-|Sheet1!$B$2:$B$13\n-|-|Sheet1!$C$2:$C$13"},
        {{{"categories", "sheet1!A:A"}, {"removeSeries", {0}}}, "- columns\n-|Sheet1!$A$1:$A$1048576|Sheet1!$C$2:$C$13"},
        {{{"categories", " =B3"}, {"removeSeries", {0}}}, "- columns\n-|Sheet1!$B$3:$B$3|Sheet1!$C$2:$C$13"},
        {{{"range", "=Sheet1!A1:C3"}},
         "Sheet1!A1:C3 columns\nSheet1!$B$1|Sheet1!$A$2:$A$3|Sheet1!$B$2:$B$3\n"
         "Sheet1!$C$1|Sheet1!$A$2:$A$3|Sheet1!$C$2:$C$3"},
        {{{"range", "sheet1!a1:d2"}}, "Sheet1!A1:D2 rows\nSheet1!$A$2|Sheet1!$B$1:$D$1|Sheet1!$B$2:$D$2"},
        {{{"range", "A1:D2"}, {"byRows", false}, {"removeSeries", {0, 1}}, {"categories", "A1:A2"}},
         "Sheet1!A1:D2 columns\nSheet1!$D$1|Sheet1!$A$1:$A$2|Sheet1!$D$2:$D$2"},
    };
    for (const auto& c : cases) {
        Session session = sales_session();
        ASSERT_EQ(exec(session, "chart.selectData", c.params), R"({"chart":3})") << c.params;
        EXPECT_EQ(data_of(chart_in(session)), c.want) << c.params;
        // Range, removal and categories in one call must still make a single undo step.
        EXPECT_EQ(session.active_doc()->undo.size(), 1u) << c.params;
    }
}

TEST(ChartSelectData, QuotesTheStoredSheetName) {
    // The sheet is found regardless of case and with or without quotes, but the stored references
    // use the workbook's own spelling and add quotes because the name holds a space. The single
    // cell A2 is stored as a range from A2 to A2.
    Session session = sales_session({"My Data"});
    ASSERT_EQ(exec(session, "chart.selectData", {{"range", "my data!a1:b3"}, {"categories", "'MY DATA'!A2"}}),
              R"({"chart":3})");
    EXPECT_EQ(data_of(chart_in(session)),
              "'My Data'!A1:B3 columns\n'My Data'!$B$1|'My Data'!$A$2:$A$2|'My Data'!$B$2:$B$3");
}

TEST(ChartSelectData, ScatterTakesItsXValuesFromTheFirstNewSeries) {
    // Column B becomes the X values and stops being a series, so two columns of data leave one
    // series, C.
    Session session = sales_session({"Sheet1"}, ChartKind::Scatter);
    ASSERT_EQ(exec(session, "chart.selectData", {{"range", "B1:C4"}}), R"({"chart":3})");
    EXPECT_EQ(data_of(chart_in(session)), "Sheet1!B1:C4 columns\nSheet1!$C$1|Sheet1!$B$2:$B$4|Sheet1!$C$2:$C$4");
}

TEST(ChartSelectData, AcceptsAMillionCells) {
    Session session = sales_session();
    // Column ALL is number 1000 (1*676 + 12*26 + 12), so this range has exactly 1,000,000 cells,
    // the largest size accepted. The refusal table holds both neighbours: one more row or one more
    // column gives 1,001,000.
    EXPECT_EQ(exec(session, "chart.selectData", {{"range", "A1:ALL1000"}, {"byRows", false}}), R"({"chart":3})");
    EXPECT_EQ(chart_in(session).source, "Sheet1!A1:ALL1000");
}

TEST(ChartSelectData, RefusesBadParametersAndChangesNothing) {
    const std::string missing =
        "invalid parameters for `chart.selectData`: missing `range`, `categories` or `removeSeries`";
    // Values of the wrong type count as absent, so a removal list with no usable index ends in the
    // "missing" error, and so does `byRows` alone. Floats such as 1.0 and 1e0 are not taken as
    // indexes. A space before `=` is refused in `range`, although `categories` accepts it. A:A has
    // 1,048,576 cells and is over the limit for a range, while the same column is fine as
    // categories.
    const struct {
        json params;
        std::string error;
    } cases[] = {
        {json::object(), missing},
        {{{"removeSeries", json::array()}}, missing},
        {{{"removeSeries", {-1, 1.5, "0"}}}, missing},
        {json::parse(R"({"removeSeries": [1.0, -1, 1e0]})"), missing},
        {{{"byRows", true}}, missing},
        {{{"range", 5}}, missing},
        {{{"range", " =A1:D2"}}, "invalid parameters for `chart.selectData`: not a range"},
        {{{"range", " =Sheet1!A1"}}, "invalid parameters for `chart.selectData`: no such sheet"},
        {{{"range", "Other!A1:B2"}}, "invalid parameters for `chart.selectData`: no such sheet"},
        {{{"range", "A:A"}}, "invalid parameters for `chart.selectData`: range too large for a chart"},
        {{{"range", "A1:ALL1001"}}, "invalid parameters for `chart.selectData`: range too large for a chart"},
        {{{"range", "A1:ALM1000"}}, "invalid parameters for `chart.selectData`: range too large for a chart"},
        {{{"categories", "x y"}}, "invalid parameters for `chart.selectData`: `categories` is not a range"},
        {{{"categories", "Nowhere!A1"}}, "invalid parameters for `chart.selectData`: no such sheet"},
        {{{"categories", "A1"}, {"chart", 9}}, "invalid parameters for `chart`: no chart on this sheet"},
    };
    for (const auto& c : cases) {
        Session session = sales_session();
        // This has to be a copy: a reference into the workbook could not show what the chart was
        // before the command.
        const Chart before = chart_in(session);
        EXPECT_EQ(exec(session, "chart.selectData", c.params), "error: " + c.error) << c.params;
        EXPECT_EQ(chart_in(session), before) << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
    }
}

TEST(ChartMove, MovesToACellOrSheetAndComesOnTop) {
    Session session = sales_session();
    // The second chart is added to a copy of the workbook, which then replaces the one in the
    // session. This goes around the commands and so adds no undo entry, which is why the count at
    // the end is 2, one per move.
    auto book = *session.active_doc()->wb;
    Chart other;
    other.id = 9;
    book.sheet_mut(0)->charts.push_back(other);
    session.active_doc()->wb = orlith_engine::WorkbookHandle(std::move(book));
    ASSERT_EQ(exec(session, "chart.move", {{"chart", 3}, {"at", "B2"}}), "null");
    const auto& charts = sheet_at(session).charts;
    ASSERT_EQ(charts.size(), 2u);
    // Chart 3 was at index 0 and is now behind chart 9 in the list: a move puts the chart last,
    // and so on top, even when it stays on its sheet.
    EXPECT_EQ(charts[0].id, 9u);
    EXPECT_EQ(charts[1].anchor.cell, cell("B2"));
    EXPECT_EQ(charts[1].anchor.dx, 7);

    // No `chart` is given, so this relies on the first move having made chart 3 the last one.
    // Without `at` the chart keeps its cell B2 on the new sheet, and chart 9 stays behind.
    ASSERT_EQ(exec(session, "chart.move", {{"sheet", "sheet2"}}), "null");
    ASSERT_EQ(sheet_at(session, 1).charts.size(), 1u);
    EXPECT_EQ(chart_in(session, 1).anchor.cell, cell("B2"));
    EXPECT_EQ(sheet_at(session).charts.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.size(), 2u);
}

TEST(ChartMove, RefusesBadParameters) {
    // `at` is read relative to the destination sheet: with `sheet2` as the target, a reference to
    // Sheet1 is refused even though the chart is there now.
    const struct {
        json params;
        const char* error;
    } cases[] = {
        {{{"sheet", "nowhere"}}, "invalid parameters for `chart.move`: no such sheet"},
        {{{"chart", 4}}, "invalid parameters for `chart`: no chart on this sheet"},
        {{{"at", "Z"}}, "invalid parameters for `cell`: invalid cell reference `Z` for `at`"},
        {{{"sheet", "sheet2"}, {"at", "Sheet1!B2"}},
         "invalid parameters for `cell`: `Sheet1!B2` for `at` names a sheet other than the one this command works on"},
    };
    for (const auto& c : cases) {
        Session session = sales_session();
        EXPECT_EQ(exec(session, "chart.move", c.params), std::string("error: ") + c.error) << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
        EXPECT_EQ(sheet_at(session).charts.size(), 1u);
    }
}

TEST(ChartChangeType, RunsChartSetAsItsOwnStep) {
    Session session = sales_session();
    // Type names are case-sensitive, and an unknown one such as `Pie` falls back to clustered
    // columns instead of failing.
    ASSERT_EQ(exec(session, "chart.changeType", {{"type", "Pie"}}), "null");
    EXPECT_EQ(chart_in(session).kind, ChartKind::ColumnClustered);
    ASSERT_EQ(exec(session, "chart.changeType", {{"type", "line"}, {"subtype", "markers"}}), "null");
    EXPECT_EQ(chart_in(session).kind, ChartKind::LineMarkers);
    // Each type change leaves two history entries, so two commands make four. The first undo
    // brings back the clustered columns; the second removes the other entry of the same command,
    // and the kind does not change.
    EXPECT_EQ(exec(session, "history.list"),
              R"({"redo":[],"undo":["Change Chart Type","Chart Properties","Change Chart Type","Chart Properties"]})");
    exec(session, "edit.undo");
    EXPECT_EQ(chart_in(session).kind, ChartKind::ColumnClustered);
    exec(session, "edit.undo");
    EXPECT_EQ(chart_in(session).kind, ChartKind::ColumnClustered);

    Session empty = session_with(book_of({"Sheet1"}));
    EXPECT_EQ(exec(empty, "chart.changeType", {{"type", "bar"}}), "error: invalid parameters for `chart`: no such chart");
}

}  // namespace
