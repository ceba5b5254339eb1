/*
 * Checks how a cell range and a few parameters become a chart. Building reads the session and
 * returns the target sheet's index with the finished chart, leaving the workbook alone; the insert
 * command stores such a chart, answers with its id and adds an undo step. The tables cover the
 * choice of chart kind, the split of a block into names, categories and values, the placing of the
 * chart, refusals and ids. The last test goes the other way and recovers the block and its
 * orientation from a chart's series.
 */
#include <cfloat>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chart_fixture.h"
#include "orlith_engine/cmd/insert.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

namespace insert = orlith_engine::cmd::insert;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::put_grid;
using orlith_engine::testing::put_sales;
using orlith_engine::testing::series_text;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::AnchorMode;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::workbook::Workbook;

// The fixture's data fills A1:D13: headings in row 1, categories in column A and three columns of
// values. The sheet name is a parameter because it shows up in each reference.
Session sales_session(const std::string& name) {
    Workbook book = book_of({name});
    put_sales(*book.sheet_mut(0));
    return session_with(std::move(book));
}

// Names must match in case: "boxwhisker" falls back to a clustered column and "Stacked" is no
// known subtype, so the bar stays clustered. A subtype that the type lacks gives the type's plain
// kind, as with line and stacked100. An unknown type gives the clustered column whatever the
// subtype says.
TEST(ChartKind, TypesAndSubtypesAsTheCommandsNameThem) {
    const struct {
        const char* type;
        const char* subtype;
        ChartKind kind;
    } cases[] = {
        {"column", "", ChartKind::ColumnClustered},       {"Column", "", ChartKind::ColumnClustered},
        {"column", "stacked100", ChartKind::ColumnStacked100}, {"bar", "stacked", ChartKind::BarStacked},
        {"bar", "Stacked", ChartKind::BarClustered},      {"line", "markers", ChartKind::LineMarkers},
        {"line", "stacked100", ChartKind::Line},          {"area", "stacked100", ChartKind::Area},
        {"area", "stacked", ChartKind::AreaStacked},      {"scatter", "lines", ChartKind::ScatterLines},
        {"scatter", "markers", ChartKind::Scatter},       {"pie", "stacked", ChartKind::Pie},
        {"boxWhisker", "x", ChartKind::BoxWhisker},       {"boxwhisker", "", ChartKind::ColumnClustered},
        {"combo", "", ChartKind::Combo},                  {"", "stacked", ChartKind::ColumnClustered},
    };
    for (const auto& c : cases) EXPECT_EQ(insert::chart_kind(c.type, c.subtype), c.kind) << c.type << "/" << c.subtype;
}

TEST(InsertChart, TheSalesBlockGivesAClusteredColumnChartBesideIt) {
    Session session = sales_session("Sales");
    EXPECT_EQ(exec(session, "insert.chart", {{"range", "A1:D13"}}), R"({"chart":1})");
    const auto& charts = sheet_at(session).charts;
    ASSERT_EQ(charts.size(), 1u);
    const Chart& chart = charts[0];
    EXPECT_EQ(chart.id, 1u);
    EXPECT_EQ(chart.kind, ChartKind::ColumnClustered);
    ASSERT_EQ(chart.series.size(), 3u);
    // The heading names the series, so the values begin one row below it, and the three series
    // share column A as their categories.
    EXPECT_EQ(series_text(chart.series[0]), "Sales!$B$1|Sales!$A$2:$A$13|Sales!$B$2:$B$13");
    EXPECT_EQ(series_text(chart.series[2]), "Sales!$D$1|Sales!$A$2:$A$13|Sales!$D$2:$D$13");
    EXPECT_EQ(chart.title, "Chart Title");
    EXPECT_EQ(chart.legend, LegendPos::Bottom);
    EXPECT_TRUE(chart.gridlines);
    EXPECT_FALSE(chart.data_labels);
    EXPECT_EQ(chart.style, 1u);
    // One empty column is left between the block, which ends at D, and the chart.
    EXPECT_EQ(chart.anchor.cell.a1(), "F1");
    EXPECT_EQ(chart.anchor.dx, 0.0f);
    EXPECT_EQ(chart.anchor.dy, 0.0f);
    EXPECT_EQ(chart.anchor.width, 480.0f);
    EXPECT_EQ(chart.anchor.height, 288.0f);
    EXPECT_EQ(chart.anchor.mode, AnchorMode::MoveAndSize);
    // The source keeps the range in relative form, while the series references are absolute.
    EXPECT_EQ(chart.source, "Sales!A1:D13");
    EXPECT_FALSE(chart.by_rows);
    EXPECT_FALSE(chart.pivot);
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);
}

// The name holds a space, so both the series references and the source need the quotes.
TEST(InsertChart, ASheetNameThatNeedsQuotesIsQuotedInEveryReference) {
    Session session = sales_session("My Data");
    ASSERT_EQ(exec(session, "insert.chart", {{"range", "A1:D13"}}), R"({"chart":1})");
    const Chart& chart = sheet_at(session).charts.at(0);
    EXPECT_EQ(series_text(chart.series[0]), "'My Data'!$B$1|'My Data'!$A$2:$A$13|'My Data'!$B$2:$B$13");
    EXPECT_EQ(chart.source, "'My Data'!A1:D13");
}

// A first row counts as headings only without numbers in it: years are data, and so is "k", 1,
// "y". Numbers in the first column become labels under an empty corner; under a heading such as
// "k" they are a series, which makes three series instead of two. More columns than rows is not
// enough to run by rows: 3 x 5 does, 4 x 5 does not. A single series lends its name as the title,
// even an empty one, while several get "Chart Title" and an unnamed one gets none. Scatter takes
// its first column as X values.
TEST(BuildChart, TheBlockShapeDecidesSeriesNamesCategoriesAndTitle) {
    const struct {
        const char* what;
        json rows;  // from A1 of sheet "S"
        json params;
        ChartKind kind;
        bool by_rows;
        std::size_t series;
        const char* first;  // name|categories|values
        std::optional<std::string> title;
    } cases[] = {
        {"one cell", {{5}}, {{"range", "A1"}}, ChartKind::ColumnClustered, false, 1, "-|-|S!$A$1:$A$1",
         std::nullopt},
        {"one row under a text", {{"Sales", 1, 2, 3, 4}}, {{"range", "A1:E1"}}, ChartKind::ColumnClustered, true, 1,
         "S!$A$1|-|S!$B$1:$E$1", "Sales"},
        {"one row under an empty cell", {{nullptr, 1, 2, 3}}, {{"range", "A1:D1"}}, ChartKind::ColumnClustered, true,
         1, "S!$A$1|-|S!$B$1:$D$1", ""},
        {"a column of numbers under a heading", {{"Revenue"}, {1}, {2}, {3}}, {{"range", "A1:A4"}},
         ChartKind::ColumnClustered, false, 1, "S!$A$1|-|S!$A$2:$A$4", "Revenue"},
        {"3 x 5 runs by rows", {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}, {{"range", "A1:E3"}},
         ChartKind::ColumnClustered, true, 3, "-|-|S!$A$1:$E$1", "Chart Title"},
        {"4 x 5 runs by columns", {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
         {{"range", "A1:E4"}}, ChartKind::ColumnClustered, false, 5, "-|-|S!$A$1:$A$4", "Chart Title"},
        {"a first row of years is data", {{2020, 2021, 2022}, {1, 2, 3}, {4, 5, 6}}, {{"range", "A1:C3"}},
         ChartKind::ColumnClustered, false, 3, "-|-|S!$A$1:$A$3", "Chart Title"},
        {"an empty corner makes numbers labels", {{nullptr, "x", "y"}, {1, 5, 6}, {2, 7, 8}}, {{"range", "A1:C3"}},
         ChartKind::ColumnClustered, false, 2, "S!$B$1|S!$A$2:$A$3|S!$B$2:$B$3", "Chart Title"},
        {"a heading in the corner needs text labels", {{"k", "x", "y"}, {1, 5, 6}, {2, 7, 8}}, {{"range", "A1:C3"}},
         ChartKind::ColumnClustered, false, 3, "S!$A$1|-|S!$A$2:$A$3", "Chart Title"},
        {"a first row with one number is no header", {{"k", 1, "y"}, {"a", 5, 6}, {"b", 7, 8}},
         {{"range", "A1:C3"}}, ChartKind::ColumnClustered, false, 2, "-|S!$A$1:$A$3|S!$B$1:$B$3",
         "Chart Title"},
        {"scatter takes X values from the first column", {{"x", "y"}, {1, 5}, {2, 7}, {3, 9}},
         {{"range", "A1:B4"}, {"type", "scatter"}}, ChartKind::Scatter, false, 1, "S!$B$1|S!$A$2:$A$4|S!$B$2:$B$4",
         "y"},
        {"scatter with labels keeps its series", {{nullptr, "x", "y"}, {"a", 5, 6}, {"b", 7, 8}},
         {{"range", "A1:C3"}, {"type", "scatter"}, {"subtype", "lines"}}, ChartKind::ScatterLines, false, 2,
         "S!$B$1|S!$A$2:$A$3|S!$B$2:$B$3", "Chart Title"},
        {"an empty title stays empty", {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
         {{"range", "A1:E3"}, {"title", ""}}, ChartKind::ColumnClustered, true, 3, "-|-|S!$A$1:$E$1", ""},
        {"a title that is no text is ignored", {{"Revenue"}, {1}}, {{"range", "A1:A2"}, {"title", 7}},
         ChartKind::ColumnClustered, false, 1, "S!$A$1|-|S!$A$2:$A$2", "Revenue"},
        {"auto takes the first recommendation", {{"x", "y"}, {1, 5}, {2, 7}},
         {{"range", "A1:B3"}, {"type", "auto"}, {"subtype", "stacked"}}, ChartKind::Scatter, false, 1,
         "S!$B$1|S!$A$2:$A$3|S!$B$2:$B$3", "y"},
        {"pie", {{"Revenue"}, {1}, {2}}, {{"range", "A1:A3"}, {"type", "pie"}}, ChartKind::Pie, false, 1,
         "S!$A$1|-|S!$A$2:$A$3", "Revenue"},
    };
    for (const auto& c : cases) {
        Workbook book = book_of({"S"});
        put_grid(*book.sheet_mut(0), "A1", c.rows);
        // Const, because building only reads the session; the last check of the loop confirms that
        // no chart was stored.
        const Session session = session_with(std::move(book));
        const auto built = insert::build_chart(session, c.params);
        ASSERT_TRUE(built) << c.what << ": " << built.error().message();
        const Chart& chart = built->second;
        EXPECT_EQ(chart.kind, c.kind) << c.what;
        EXPECT_EQ(chart.by_rows, c.by_rows) << c.what;
        ASSERT_EQ(chart.series.size(), c.series) << c.what;
        EXPECT_EQ(series_text(chart.series[0]), c.first) << c.what;
        EXPECT_EQ(chart.title, c.title) << c.what;
        // A pie has no axes, so it gets no gridlines, and its legend stands on the right instead
        // of at the bottom.
        const bool round = c.kind == ChartKind::Pie;
        EXPECT_EQ(chart.legend, round ? LegendPos::Right : LegendPos::Bottom) << c.what;
        EXPECT_EQ(chart.gridlines, !round) << c.what;
        EXPECT_TRUE(sheet_at(session).charts.empty()) << c.what << ": building changes nothing";
    }
}

// Without "at" the chart starts in the block's first row, two columns past its last: C leads to E.
// At the sheet's right edge the column is held at XFD. Sizes are taken as given, even negative
// ones, and saturate at the float limits. The sheet may come from the range or from "sheet", where
// "two" finds "Two", and "mode" and "anchorMode" both set the anchor mode.
TEST(BuildChart, PlaceSizeModeAndTheSheetComeFromTheParameters) {
    const struct {
        json params;
        std::size_t sheet;
        const char* at;
        float width;
        float height;
        AnchorMode mode;
    } cases[] = {
        {{{"range", "A1:D13"}}, 0, "F1", 480, 288, AnchorMode::MoveAndSize},
        {{{"range", "A1:D13"}, {"at", "H2"}, {"width", 5}, {"height", -3}, {"mode", "oneCell"}}, 0, "H2", 5, -3,
         AnchorMode::MoveOnly},
        {{{"range", "A1:D13"}, {"width", 1e300}, {"height", -1e300}, {"anchorMode", "absolute"}}, 0, "F1", FLT_MAX,
         -FLT_MAX, AnchorMode::Absolute},
        {{{"range", "XFB2:XFD3"}}, 0, "XFD2", 480, 288, AnchorMode::MoveAndSize},
        {{{"range", "Two!B2:C3"}}, 1, "E2", 480, 288, AnchorMode::MoveAndSize},
        {{{"range", "B2:C3"}, {"sheet", "two"}, {"at", "Two!A9"}}, 1, "A9", 480, 288, AnchorMode::MoveAndSize},
    };
    for (const auto& c : cases) {
        const Session session = session_with(book_of({"One", "Two"}));
        const auto built = insert::build_chart(session, c.params);
        ASSERT_TRUE(built) << c.params << ": " << built.error().message();
        // The first half of the result is the index of the sheet that the chart belongs to.
        EXPECT_EQ(built->first, c.sheet) << c.params;
        const auto& anchor = built->second.anchor;
        EXPECT_EQ(anchor.cell.a1(), c.at) << c.params;
        EXPECT_EQ(anchor.width, c.width) << c.params;
        EXPECT_EQ(anchor.height, c.height) << c.params;
        EXPECT_EQ(anchor.mode, c.mode) << c.params;
    }
}

// The new chart starts in the first row that lies wholly below the one in its way. A second
// default chart at F16 starts at 300 and ends at 588, 8 pixels into row 30, so the third goes to
// F31. One 300 high ends just at the edge of row 15, so row 16 is free. From H10 a chart runs from
// 180 to 468, into row 24, which gives F25. A place given by the caller is kept even when it
// covers another chart.
TEST(BuildChart, ANewChartBesideTheBlockGoesBelowTheChartsItWouldCover) {
    // Rows are 20 pixels high: a default chart from F1 ends 8 pixels into row 15.
    const struct {
        const char* name;
        std::vector<json> before;  // charts inserted first, on the same block unless placed
        json params;
        const char* at;
    } cases[] = {
        {"one chart beside the block", {{}}, {}, "F16"},
        {"two stacked charts", {{}, {}}, {}, "F31"},
        {"a chart ending on a row's edge", {{{"height", 300}}}, {}, "F16"},
        {"a chart that only touches the new one's edge", {{{"at", "N1"}}}, {}, "F1"},
        {"a chart elsewhere on the sheet", {{{"at", "F20"}}}, {}, "F1"},
        {"a chart under the new one's first rows", {{{"at", "H10"}}}, {}, "F25"},
        {"a place given by the caller", {{}}, {{"at", "F2"}}, "F2"},
    };
    for (const auto& c : cases) {
        Session session = sales_session("Sales");
        // A copy, because the range is added to it; a case without parameters holds null, which
        // the first [] turns into an object.
        for (json params : c.before) {
            params["range"] = "A1:D13";
            ASSERT_TRUE(session.run("insert.chart", params)) << c.name;
        }
        json params = c.params;
        params["range"] = "A1:D13";
        // Only built, not inserted, so the sheet holds just the charts placed before it.
        const auto built = insert::build_chart(session, params);
        ASSERT_TRUE(built) << c.name << ": " << built.error().message();
        EXPECT_EQ(built->second.anchor.cell.a1(), std::string(c.at)) << c.name;
    }
}

// The limit is on cells: column ALM is number 1001, so A1:ALM1000 has 1,001,000 of them. The type
// "auto" needs data to recommend from, and the sheet is empty. A refusal must leave neither a
// chart nor an undo step.
TEST(InsertChart, RefusalsChangeNothing) {
    const struct {
        json params;
        const char* error;
    } cases[] = {
        {{{"range", "A1:ALM1000"}}, "invalid parameters for `insert.chart`: range too large for a chart"},
        {{{"range", "A1:B13"}, {"at", "nowhere"}},
         "invalid parameters for `cell`: invalid cell reference `nowhere` for `at`"},
        {{{"range", "A1:B13"}, {"sheet", "Nope"}}, "invalid parameters for `sheet`: no sheet named `Nope`"},
        {{{"range", "A1:ZZ"}}, "invalid parameters for `range`: not a range: `A1:ZZ`"},
        {{{"range", "A1:B2"}, {"type", "auto"}}, "Select data for the chart first."},
    };
    for (const auto& c : cases) {
        Session session = session_with(book_of({"S"}));
        EXPECT_EQ(exec(session, "insert.chart", c.params), std::string("error: ") + c.error) << c.params;
        EXPECT_TRUE(sheet_at(session).charts.empty()) << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
    }
    // ALL is column 1000, so this block has exactly the 1,000,000 cells still allowed; a fixed
    // chart type also works over empty cells.
    Session session = session_with(book_of({"S"}));
    EXPECT_EQ(exec(session, "insert.chart", {{"range", "A1:ALL1000"}}), R"({"chart":1})") << "1,000 x 1,000 is allowed";
}

// Charts, images, pivots and shapes of the whole workbook share one run of ids. The highest is the
// pivot's 12 on the other sheet, so the chart gets 13 although its own sheet only reaches 3.
TEST(InsertChart, ANewIdIsAboveEveryObjectOfTheWorkbook) {
    Workbook book = book_of({"A", "B"});
    book.sheet_mut(0)->charts.emplace_back().id = 3;
    book.sheet_mut(1)->images.emplace_back().id = 7;
    book.sheet_mut(1)->pivots.emplace_back().id = 12;
    book.sheet_mut(1)->shapes.emplace_back().id = 9;
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "insert.chart", {{"range", "A1"}}), R"({"chart":13})");
}

TEST(SeriesBlock, TheSmallestBlockOverOneSheetAndItsOrientation) {
    // An empty name or categories text leaves the field unset, which differs from a set but empty
    // reference; values are always set.
    const auto series = [](const char* name, const char* categories, const char* values) {
        Series s;
        if (*name != '\0') s.name = name;
        if (*categories != '\0') s.categories = categories;
        s.values = values;
        return s;
    };
    // The block is the smallest rectangle around the names, categories and values: B1, A2:A13 and
    // C2:C13 together give A1:C13. The flag is true when the values run along a row, and a single
    // cell counts as a column. There is no block when a part lies on another sheet, names no sheet
    // or is no plain reference. Sheet names match whatever their case, and the first spelling is
    // kept.
    const struct {
        const char* what;
        std::vector<Series> series;
        std::optional<std::pair<std::string, bool>> block;
    } cases[] = {
        {"no series", {}, std::nullopt},
        {"columns with names and categories",
         {series("Data!$B$1", "Data!$A$2:$A$13", "Data!$B$2:$B$13"),
          series("Data!$C$1", "Data!$A$2:$A$13", "Data!$C$2:$C$13")},
         std::pair{"Data!A1:C13", false}},
        {"sheet names differing in case", {series("", "", "Data!$B$2:$B$5"), series("", "", "DATA!$C$2:$C$5")},
         std::pair{"Data!B2:C5", false}},
        {"two sheets", {series("", "", "Data!$B$2:$B$5"), series("", "", "Other!$C$2:$C$5")}, std::nullopt},
        {"a name on another sheet", {series("Other!$A$1", "", "Data!$B$2:$B$5")}, std::nullopt},
        {"rows", {series("Data!$A$2", "", "Data!$B$2:$E$2"), series("Data!$A$3", "", "Data!$B$3:$E$3")},
         std::pair{"Data!A2:E3", true}},
        {"one cell is no row", {series("", "", "Data!$B$2:$B$2")}, std::pair{"Data!B2", false}},
        {"a whole row", {series("", "", "Data!$2:$2")}, std::pair{"Data!2:2", true}},
        {"quoted sheet", {series("", "", "'My Data'!$B$2:$B$3")}, std::pair{"'My Data'!B2:B3", false}},
        {"no sheet", {series("", "", "$B$2:$B$5")}, std::nullopt},
        {"a formula", {series("", "", "SUM(Data!$B$2:$B$5)")}, std::nullopt},
        {"no reference", {series("", "", "{1,2,3}")}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(insert::series_block(c.series), c.block) << c.what;
}

}  // namespace
