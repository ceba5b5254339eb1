/*
 * Checks the tie between a chart and the pivot table it shows. The first tests cover the link
 * text, how it is matched against a sheet and table name, and the series references worked out
 * from a report's shape. The last one refreshes a real report and looks at the charts on both
 * sheets: the linked ones get new series, the others stay as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_engine/pivot/chart_link.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_model/features/chart.h"
#include "pivot_write_fixture.h"

namespace {

using orlith_engine::testing::PivotBook;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
namespace pivot = orlith_engine::pivot;

// A sheet name with a blank is quoted, and one with an apostrophe must survive writing and
// parsing. Matching ignores case and a "[Book1]" in front, but needs both whole names: neither
// PivotTable12 nor the sheet 'Sales 202' will do.
TEST(PivotChartLink, WritesAndMatchesLinks) {
    EXPECT_EQ(pivot::chart_link("Sales 2024", "PivotTable2"), "'Sales 2024'!PivotTable2");
    EXPECT_EQ(pivot::chart_link("Sheet1", "PivotTable1"), "Sheet1!PivotTable1");
    EXPECT_EQ(pivot::parse_chart_link(pivot::chart_link("It's", "P")), (pivot::ChartLink{"It's", "P"}));

    const struct {
        const char* link;
        bool expect;
    } cases[] = {
        {"'Sales 2024'!PIVOTTABLE1", true},
        {"[Book1]sales 2024!PivotTable1", true},
        {"Sales 2024 PivotTable1", false},
        {"'Sales 2024'!PivotTable12", false},
        {"'Sales 202'!PivotTable1", false},
        {"'Sales 2024'!", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pivot::links_to(c.link, "Sales 2024", "PivotTable1"), c.expect) << c.link;
}

Series series(std::string name, std::string values, std::optional<std::string> categories = std::nullopt) {
    Series s;
    s.name = std::move(name);
    s.values = std::move(values);
    s.categories = std::move(categories);
    return s;
}

pivot::Output shaped(std::uint32_t rows, std::optional<std::uint32_t> label_col, std::vector<pivot::ChartCol> cols) {
    pivot::Output out;
    // Rows are offsets from the report's first row, where the header is, so the points start at 1.
    for (std::uint32_t r = 0; r < rows; ++r) out.chart_rows.push_back(r + 1);
    out.label_col = label_col;
    out.chart_cols = std::move(cols);
    return out;
}

// The report starts at row 4, column 2, counted from zero, which is $C$5; row offset 1 is then row
// 6 and column offset 1 is column D. Of 10,005 rows only 10,000 are kept, which ends the range at
// 10005. A single row gives one cell instead of a range. A column with a header row offset is
// named by reference, others by a quoted text.
TEST(PivotChartLink, SeriesFollowTheReportShape) {
    const struct {
        const char* name;
        pivot::Output output;
        std::vector<Series> expect;
    } cases[] = {
        {"points past the bound are dropped",
         shaped(10'005, 0u, {{1, "Sum of Sales", {}}}),
         {series("\"Sum of Sales\"", "'My Data'!$D$6:$D$10005", "'My Data'!$C$6:$C$10005")}},
        {"no row field: one point, no categories", shaped(1, std::nullopt, {{0, "A", {}}, {1, "B", {}}}),
         {series("\"A\"", "'My Data'!$C$6"), series("\"B\"", "'My Data'!$D$6")}},
        {"quotes doubled in the name", shaped(2, std::nullopt, {{0, "Say \"Hi\"", {}}}),
         {series("\"Say \"\"Hi\"\"\"", "'My Data'!$C$6:$C$7")}},
        {"a name in a header cell is referred to", shaped(2, std::nullopt, {{0, "A", 0u}, {1, "B - C", {}}}),
         {series("'My Data'!$C$5", "'My Data'!$C$6:$C$7"), series("\"B - C\"", "'My Data'!$D$6:$D$7")}},
        {"no rows, no series", shaped(0, 0u, {{1, "A", {}}}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(pivot::chart_series("My Data", 4, 2, c.output), c.expect) << c.name;
}

Chart bound_chart(const char* link, const char* title) {
    Chart chart;
    chart.kind = ChartKind::Line;
    chart.title = title;
    chart.legend = LegendPos::Right;
    chart.anchor.cell = PivotBook::cell("H2");
    // A name and a cell that the report would not produce, so a chart that was not rebound is easy
    // to tell.
    chart.series.push_back(series("\"stale\"", "Sheet2!$Z$1"));
    // The expected series are built without this, so the comparison also shows that the old series
    // was replaced and not just given new references.
    chart.series.back().smooth = true;
    if (link) chart.pivot = link;
    return chart;
}

// The four charts cover a link on the report's own sheet, one from another sheet in different case
// and with a book name, one to another table and one without a link.
TEST(PivotChartLink, RefreshRebindsEveryLinkedChart) {
    PivotBook book;
    book.report_sheet().charts.push_back(bound_chart("Sheet2!PivotTable1", "here"));
    book.wb.sheet_mut(0)->charts.push_back(bound_chart("[Book1]sheet2!pivottable1", "elsewhere"));
    book.wb.sheet_mut(0)->charts.push_back(bound_chart("Sheet2!PivotTable2", "another pivot"));
    book.wb.sheet_mut(0)->charts.push_back(bound_chart(nullptr, "plain"));
    book.def().rows.push_back(PivotBook::field("City"));
    ASSERT_TRUE(book.refresh());

    // Rows 4 and 7 are not points, so the reference is a list of two areas in parentheses. Values
    // and categories must skip the same rows to stay paired.
    const std::vector<Series> worked = {
        series("Sheet2!$B$3", "(Sheet2!$B$5:$B$6,Sheet2!$B$8)", "(Sheet2!$A$5:$A$6,Sheet2!$A$8)")};
    EXPECT_EQ(book.wb.sheet(1)->value(2, 1).as_text().view(), "Sum of Sales");
    for (const Chart* chart : {&book.wb.sheet(1)->charts[0], &book.wb.sheet(0)->charts[0]}) {
        EXPECT_EQ(chart->series, worked) << *chart->title;
        EXPECT_EQ(chart->kind, ChartKind::Line);
        EXPECT_EQ(chart->legend, LegendPos::Right);
        EXPECT_EQ(chart->anchor.cell, PivotBook::cell("H2"));
    }
    // Comparing with a freshly built chart covers the whole object, its stale series included.
    EXPECT_EQ(book.wb.sheet(0)->charts[1], bound_chart("Sheet2!PivotTable2", "another pivot"));
    EXPECT_EQ(book.wb.sheet(0)->charts[2], bound_chart(nullptr, "plain"));

    // A column item more: one series more in every bound chart, each named by its item's header cell.
    book.def().columns.push_back(PivotBook::field("Region"));
    ASSERT_TRUE(book.refresh(true));
    const auto& here = book.wb.sheet(1)->charts[0].series;
    EXPECT_EQ(book.wb.sheet(0)->charts[0].series, here);
    std::vector<std::string> names;
    for (const auto& s : here) names.push_back(*s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sheet2!$B$4", "Sheet2!$C$4"}));
    EXPECT_EQ(book.wb.sheet(1)->value(3, 1).as_text().view(), "East");
}

}  // namespace
