/*
 * Runs the chart and sparkline commands by name through `exec` on small in-memory workbooks, then
 * checks the reply text, the model of the first sheet and the undo list. The tests driven by a
 * table build a new session per case, so no case sees what an earlier one left. A reply of `null`
 * says just that the command was accepted; it can come without any change or undo step. A refusal
 * comes back as text starting with `error: ` and must leave the sheet as it was.
 */
#include <sstream>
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

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::put_grid;
using orlith_engine::testing::put_sales;
using orlith_engine::testing::series_text;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::style::Color;
using orlith_model::workbook::Workbook;

// A stacked column chart with style 5 and a title, anchored at F1 with a 10-pixel dx.
Chart stacked_chart(std::uint32_t id) {
    // `base` in EachKeyChangesItsSettingAlone spells out these values, so both have to change
    // together. Settings not assigned here, such as dy and the axis titles, keep the model's
    // defaults and appear there as `dy=0` and `x=-`.
    Chart chart;
    chart.id = id;
    chart.kind = ChartKind::ColumnStacked;
    chart.anchor.cell = cell("F1");
    chart.anchor.dx = 10;
    chart.anchor.width = 480;
    chart.anchor.height = 288;
    chart.title = "T";
    chart.legend = LegendPos::Bottom;
    chart.gridlines = true;
    chart.style = 5;
    return chart;
}

// The settings "chart.set" writes, as "key=value" words.
std::string settings(const Chart& c) {
    // An absent text prints as `-` and an empty one as `''`, which tells a removed title from one
    // set to nothing. A text with a space would be split into two words by changed().
    const auto text = [](const std::optional<std::string>& t) { return t ? "'" + *t + "'" : std::string("-"); };
    const auto whole = [](float x) { return std::to_string(static_cast<int>(x)); };
    return "kind=" + std::string(orlith_model::features::name(c.kind)) + " title=" + text(c.title) +
           " x=" + text(c.x_title) + " y=" + text(c.y_title) +
           " legend=" + std::string(orlith_model::features::name(c.legend)) + " grid=" + (c.gridlines ? "1" : "0") +
           " labels=" + (c.data_labels ? "1" : "0") + " style=" + std::to_string(c.style) +
           " at=" + c.anchor.cell.a1() + " dx=" + whole(c.anchor.dx) + " dy=" + whole(c.anchor.dy) +
           " size=" + whole(c.anchor.width) + "x" + whole(c.anchor.height);
}

// `base` with each word of `changes` in place of the word with its key.
std::string changed(const std::string& base, const std::string& changes) {
    std::istringstream words(base);
    std::string out;
    for (std::string word; words >> word;) {
        // The key keeps its `=`, as in `title=` from `title='T'`. A word without `=` gives npos +
        // 1 = 0 and so an empty key, which any change starts with; the words of `base` therefore
        // need their `=`.
        const std::string key = word.substr(0, word.find('=') + 1);
        std::istringstream wanted(changes);
        // The order of `base` is kept, and a change whose key `base` lacks is dropped without
        // notice. With `grid=0 labels=1`, the words `grid=1` and `labels=0` are replaced and the
        // rest stays.
        for (std::string change; wanted >> change;)
            if (change.starts_with(key)) word = change;
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// Compares the settings of both charts on the sheet after one call per case. Some numbers are
// clamped (style 0 to 1 and 40 to 16, width 5 to 20, height 50000 to 10000), while style -2 or
// 2.5, an unknown legend name and a flag that is no boolean leave the setting as it was.
TEST(ChartSet, EachKeyChangesItsSettingAlone) {
    const std::string base =
        "kind=ColumnStacked title='T' x=- y=- legend=Bottom grid=1 labels=0 style=5 at=F1 dx=10 dy=0 size=480x288";
    // A null or numeric title removes the title, but an empty string is kept as one. `type` resets
    // the subtype: `bar` alone turns the stacked chart into BarClustered, and `subtype` without
    // `type` does nothing. Legend names are case-sensitive, so `None` is ignored.
    const struct {
        json params;
        const char* changes;  // the words that differ from `base`
    } cases[] = {
        {json::object(), ""},
        {{{"legend", "none"}}, "legend=None"},
        {{{"legend", "None"}}, ""},
        {{{"legend", "center"}}, ""},
        {{{"legend", "right"}}, "legend=Right"},
        {{{"style", 0}}, "style=1"},
        {{{"style", 40}}, "style=16"},
        {{{"style", -2}}, ""},
        {{{"style", 2.5}}, ""},
        {{{"width", 5}, {"height", 50000}}, "size=20x10000"},
        {{{"dx", -30}, {"dy", 4}}, "dx=-30 dy=4"},
        {{{"title", nullptr}}, "title=-"},
        {{{"title", 3}}, "title=-"},
        {{{"title", ""}, {"xTitle", "Month"}, {"yTitle", "Units"}}, "title='' x='Month' y='Units'"},
        {{{"dataLabels", true}, {"gridlines", false}}, "grid=0 labels=1"},
        {{{"dataLabels", "yes"}, {"gridlines", 0}}, ""},
        {{{"subtype", "stacked100"}}, ""},
        {{{"type", "bar"}}, "kind=BarClustered"},
        {{{"type", "bar"}, {"subtype", "stacked100"}}, "kind=BarStacked100"},
        {{{"type", "pie"}}, "kind=Pie"},
        {{{"type", "auto"}}, "kind=ColumnClustered"},
        {{{"at", "H3"}}, "at=H3"},
        {{{"at", nullptr}, {"chart", 4}}, ""},
    };
    for (const auto& c : cases) {
        Workbook book = book_of({"S"});
        // The two charts differ in id alone, which settings() does not print, so one `base` serves
        // for both. Without a `chart` parameter the command works on the last chart, here 8; the
        // one case that names a chart picks 4 at index 0.
        book.sheet_mut(0)->charts = {stacked_chart(4), stacked_chart(8)};
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, "chart.set", c.params), "null") << c.params;
        const auto& charts = sheet_at(session).charts;
        const bool first = c.params.contains("chart");
        EXPECT_EQ(settings(charts[first ? 0 : 1]), changed(base, c.changes)) << c.params;
        EXPECT_EQ(settings(charts[first ? 1 : 0]), base) << c.params << ": the other chart stays";
    }
}

// A refused command is refused as a whole: the valid title `x` next to a bad `at` must not be
// stored, and no undo step may appear.
TEST(ChartCommands, RefusalsChangeNothing) {
    const struct {
        const char* id;
        json params;
        const char* error;
    } cases[] = {
        {"chart.set", {{"at", "H"}, {"title", "x"}},
         "invalid parameters for `cell`: invalid cell reference `H` for `at`"},
        {"chart.set", {{"at", "Other!H2"}, {"title", "x"}},
         "invalid parameters for `cell`: `Other!H2` for `at` names a sheet other than the one this command works on"},
        {"chart.set", {{"chart", 99}}, "invalid parameters for `chart`: no such chart"},
        {"chart.switchRowColumn", {{"chart", 7}}, "invalid parameters for `chart`: no such chart"},
        {"chart.delete", {{"chart", 7}}, "invalid parameters for `chart`: no such chart"},
    };
    for (const auto& c : cases) {
        Workbook book = book_of({"S", "Other"});
        book.sheet_mut(0)->charts = {stacked_chart(4)};
        // Chart 7 exists, but on the second sheet. Ids are looked up on the active sheet, so
        // naming 7 gives the same error as the unknown id 99.
        book.sheet_mut(1)->charts = {stacked_chart(7)};
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, c.id, c.params), std::string("error: ") + c.error) << c.id << " " << c.params;
        EXPECT_EQ(sheet_at(session).charts, std::vector<Chart>{stacked_chart(4)}) << c.id << " " << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.id << " " << c.params;
    }
}

TEST(ChartDelete, RemovesTheLastChartOfTheActiveSheetEachTime) {
    Workbook book = book_of({"S", "Other"});
    book.sheet_mut(0)->charts = {stacked_chart(4), stacked_chart(5), stacked_chart(6)};
    book.sheet_mut(1)->charts = {stacked_chart(9)};
    Session session = session_with(std::move(book));
    const auto ids = [&] {
        std::string out;
        for (const Chart& c : sheet_at(session).charts) out += std::to_string(c.id) + " ";
        return out;
    };
    EXPECT_EQ(exec(session, "chart.delete", {{"chart", 5}}), "null");
    EXPECT_EQ(ids(), "4 6 ");
    // A negative id counts as no id, so the last chart, 6, goes. An unknown positive id would be
    // an error instead.
    EXPECT_EQ(exec(session, "chart.delete", {{"chart", -1}}), "null");
    EXPECT_EQ(ids(), "4 ");
    EXPECT_EQ(exec(session, "chart.delete"), "null");
    EXPECT_EQ(ids(), "");
    // With the active sheet empty the command fails rather than moving on to chart 9 of the other
    // sheet.
    EXPECT_EQ(exec(session, "chart.delete"), "error: invalid parameters for `chart`: no such chart");
    EXPECT_EQ(sheet_at(session, 1).charts.size(), 1u);
    // The three deletions that succeeded left one undo step each, and the refused one left none.
    EXPECT_EQ(session.active_doc()->undo.size(), 3u);
}

// Switches a chart over A1:D13 twice. By rows, rows 2 to 13 give 12 series with categories from
// the headings B1:D1; back by columns, B to D give 3 series with categories from A2:A13. The title
// and the source text must survive while the series are rebuilt.
TEST(ChartSwitch, TheSalesChartRunsByRowsAndBackWithoutItsSeriesSettings) {
    Workbook book = book_of({"Sales"});
    put_sales(*book.sheet_mut(0));
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "insert.chart", {{"range", "A1:D13"}}), R"({"chart":1})");
    ASSERT_EQ(exec(session, "chart.set", {{"title", "Kept"}}), "null");
    EXPECT_EQ(exec(session, "chart.switchRowColumn"), "null");
    {
        const Chart& chart = sheet_at(session).charts.at(0);
        EXPECT_TRUE(chart.by_rows);
        ASSERT_EQ(chart.series.size(), 12u);
        EXPECT_EQ(series_text(chart.series[0]), "Sales!$A$2|Sales!$B$1:$D$1|Sales!$B$2:$D$2");
        EXPECT_EQ(series_text(chart.series[11]), "Sales!$A$13|Sales!$B$1:$D$1|Sales!$B$13:$D$13");
        EXPECT_EQ(chart.title, "Kept");
        EXPECT_EQ(chart.source, "Sales!A1:D13");
    }
    EXPECT_EQ(exec(session, "chart.switchRowColumn", {{"chart", 1}}), "null");
    const Chart& chart = sheet_at(session).charts.at(0);
    EXPECT_FALSE(chart.by_rows);
    ASSERT_EQ(chart.series.size(), 3u);
    EXPECT_EQ(series_text(chart.series[0]), "Sales!$B$1|Sales!$A$2:$A$13|Sales!$B$2:$B$13");
}

// The source text is kept as typed, even when its sheet is unknown or the used cells cut the range
// short. If there was none, it is written from the range that spans the series values: B2:B5 and
// C2:C5 give `Data!B2:C5`. The rebuilt series lose their colour and smoothing.
TEST(ChartSwitch, SourcesFromTextSeriesAndOtherSheets) {
    const auto with_colour = [](const char* values) {
        Series s;
        s.values = values;
        s.color = Color::Rgb(0xFF0000);
        s.smooth = true;
        return s;
    };
    // `Data!A:C` is cut to the used rows 1 to 5, so row 1 gives the categories and rows 2 to 5 the
    // 4 series. `Gone!A1:B2` falls back to the sheet Chart, where just A1:B1 is filled, which
    // leaves one series named by A1, without categories and with the value B1.
    const struct {
        const char* what;
        std::optional<std::string> source;
        bool by_rows;
        std::vector<Series> series;
        ChartKind kind;
        // After the switch: by rows, series count, first series, source.
        bool by_rows_after;
        std::size_t count;
        // Name, categories and values separated by `|`, with `-` for a part the series lacks. For
        // the scatter chart the middle part holds the X values.
        const char* first;
        std::optional<std::string> source_after;
    } cases[] = {
        {"whole columns cover the used rows", "Data!A:C", false, {}, ChartKind::ColumnClustered, true, 4,
         "Data!$A$2|Data!$B$1:$C$1|Data!$B$2:$C$2", "Data!A:C"},
        {"the source sheet in other letter case", "data!A1:C5", true, {}, ChartKind::ColumnClustered, false, 2,
         "Data!$B$1|Data!$A$2:$A$5|Data!$B$2:$B$5", "data!A1:C5"},
        {"an unknown sheet means the chart's own", "Gone!A1:B2", false, {}, ChartKind::ColumnClustered, true, 1,
         "Chart!$A$1|-|Chart!$B$1:$B$1", "Gone!A1:B2"},
        {"without a source the series give it",
         std::nullopt, false, {with_colour("Data!$B$2:$B$5"), with_colour("DATA!$C$2:$C$5")},
         ChartKind::ColumnClustered, true, 4, "-|-|Data!$B$2:$C$2", "Data!B2:C5"},
        {"scatter X values follow", "Data!B1:C5", true, {}, ChartKind::Scatter, false, 1,
         "Data!$C$1|Data!$B$2:$B$5|Data!$C$2:$C$5", "Data!B1:C5"},
    };
    for (const auto& c : cases) {
        Workbook book = book_of({"Chart", "Data"});
        put_grid(*book.sheet_mut(1), "A1",
                 {{"k", "x", "y"}, {"a", 1, 2}, {"b", 3, 4}, {"c", 5, 6}, {"d", 7, 8}});
        // The json::array calls are needed: nlohmann::json turns a braced list of pairs that start
        // with a string into an object, so plain braces would give a key `label` instead of a row.
        put_grid(*book.sheet_mut(0), "A1", json::array({json::array({"label", 9})}));
        Chart chart;
        chart.kind = c.kind;
        chart.source = c.source;
        chart.by_rows = c.by_rows;
        chart.series = c.series;
        book.sheet_mut(0)->charts = {chart};
        Session session = session_with(std::move(book));
        ASSERT_EQ(exec(session, "chart.switchRowColumn"), "null") << c.what;
        const Chart& after = sheet_at(session).charts.at(0);
        EXPECT_EQ(after.by_rows, c.by_rows_after) << c.what;
        ASSERT_EQ(after.series.size(), c.count) << c.what;
        EXPECT_EQ(series_text(after.series[0]), c.first) << c.what;
        EXPECT_EQ(after.series[0].color, std::nullopt) << c.what;
        EXPECT_FALSE(after.series[0].smooth) << c.what;
        EXPECT_EQ(after.source, c.source_after) << c.what;
    }
}

// Text that is no range, a chart with neither source nor series, and a series whose values are a
// formula give nothing to switch: the reply is `null`, with no change and no undo step. The last
// two cases lie on either side of the size limit.
TEST(ChartSwitch, AnUnusableSourceChangesNothingAndABigOneIsRefused) {
    Series formula_series;
    formula_series.values = "SUM(Chart!A1)";
    const struct {
        std::optional<std::string> source;
        std::vector<Series> series;
        const char* result;
    } cases[] = {
        {"Chart!not a range", {}, "null"},
        {std::nullopt, {}, "null"},
        {std::nullopt, {formula_series}, "null"},
        {"Chart!A1:ALM1000", {}, "error: invalid parameters for `chart.switchRowColumn`: range too large for a chart"},
        {"Chart!A:ALL", {}, "null"},
    };
    for (const auto& c : cases) {
        Workbook book = book_of({"Chart"});
        put_grid(*book.sheet_mut(0), "A1", {{1}});
        // Row and column count from zero, so 999 and 1000 mean row 1000 and column ALM, the
        // 1001st. A1:ALM1000 covers 1,001,000 cells and is refused, while A:ALL, 1000 columns over
        // 1000 used rows, covers 1,000,000 and passes.
        book.sheet_mut(0)->set_value(999, 1000, orlith_core::value::Value::number(1));  // used range A1:ALM1000
        Chart chart;
        chart.source = c.source;
        chart.series = c.series;
        book.sheet_mut(0)->charts = {chart};
        Session session = session_with(std::move(book));
        EXPECT_EQ(exec(session, "chart.switchRowColumn"), c.result) << c.source.value_or("-");
        // The string_view compares characters, where `==` on two char pointers would compare
        // addresses. `Chart!A:ALL` is left out because its range is usable, so the switch may
        // rebuild that chart.
        if (std::string_view(c.result) == "null" && c.source != "Chart!A:ALL") {
            EXPECT_EQ(sheet_at(session).charts.at(0), chart) << c.source.value_or("-");
            EXPECT_TRUE(session.active_doc()->undo.empty()) << c.source.value_or("-");
        }
    }
}

// A cell holds one sparkline: the third insert aims at N2 again, so the first is removed and the
// new one goes to the end, after N3. That replacement is one undo step, like an insert. `S!N2` is
// accepted because S is the sheet worked on, and the source may lie on another sheet.
TEST(InsertSparkline, OneSparklineACellTheNewestLast) {
    Session session = session_with(book_of({"S", "T"}));
    EXPECT_EQ(exec(session, "insert.sparkline", {{"range", "B2:M2"}, {"location", "N2"}}), "null");
    EXPECT_EQ(exec(session, "insert.sparkline", {{"range", "B3:M3"}, {"location", "N3"}, {"type", "column"}}), "null");
    EXPECT_EQ(exec(session, "insert.sparkline",
                   {{"range", "T!B2:M2"}, {"location", "S!N2"}, {"type", "winLoss"}, {"markers", true}}),
              "null");
    const auto& sparklines = sheet_at(session).sparklines;
    ASSERT_EQ(sparklines.size(), 2u);
    EXPECT_EQ(sparklines[0].cell, cell("N3"));
    EXPECT_EQ(sparklines[1].cell, cell("N2"));
    EXPECT_EQ(sparklines[1].source, "T!B2:M2");
    EXPECT_EQ(sparklines[1].kind, orlith_model::features::SparklineKind::WinLoss);
    EXPECT_TRUE(sparklines[1].markers);
    EXPECT_EQ(sparklines[1].color, Color::Theme(4, 0));
    EXPECT_EQ(session.active_doc()->undo.size(), 3u);
}

// Type names are case-sensitive, so `WinLoss` and `Column` fall back to Line, and neither `yes`
// nor 1 turns the markers on. The range is stored without being checked, as the last case shows
// with text that is no range.
TEST(InsertSparkline, TypeAndMarkersReadStrictly) {
    const struct {
        json params;
        orlith_model::features::SparklineKind kind;
        bool markers;
    } cases[] = {
        {{{"type", "WinLoss"}, {"markers", "yes"}}, orlith_model::features::SparklineKind::Line, false},
        {{{"type", "Column"}, {"markers", 1}}, orlith_model::features::SparklineKind::Line, false},
        {{{"type", "column"}, {"markers", false}}, orlith_model::features::SparklineKind::Column, false},
        {{{"range", "no range at all"}}, orlith_model::features::SparklineKind::Line, false},
    };
    for (const auto& c : cases) {
        Session session = session_with(book_of({"S"}));
        json params = {{"range", "B2:M2"}, {"location", "N2"}};
        // update() overwrites keys already present, so the last case replaces the range `B2:M2`
        // and the others keep it.
        params.update(c.params);
        ASSERT_EQ(exec(session, "insert.sparkline", params), "null") << c.params;
        const auto& s = sheet_at(session).sparklines.at(0);
        EXPECT_EQ(s.kind, c.kind) << c.params;
        EXPECT_EQ(s.markers, c.markers) << c.params;
        EXPECT_EQ(s.source, params["range"].get<std::string>()) << c.params;
    }
}

// `range` is checked before `location`, so empty parameters report the range; a number in its
// place, or an array as the parameters, counts as a missing range too. The location must be a
// single cell on the sheet worked on, and its errors name `cell` instead of the command.
TEST(InsertSparkline, RefusalsChangeNothing) {
    const struct {
        json params;
        const char* error;
    } cases[] = {
        {json::object(), "invalid parameters for `insert.sparkline`: missing `range`"},
        {{{"range", 5}, {"location", "N2"}}, "invalid parameters for `insert.sparkline`: missing `range`"},
        {json::array({1}), "invalid parameters for `insert.sparkline`: missing `range`"},
        {{{"range", "B2:M2"}}, "invalid parameters for `insert.sparkline`: missing `location`"},
        {{{"range", "B2:M2"}, {"location", "N2:N3"}},
         "invalid parameters for `cell`: invalid cell reference `N2:N3` for `location`"},
        {{{"range", "B2:M2"}, {"location", "T!N2"}},
         "invalid parameters for `cell`: `T!N2` for `location` names a sheet other than the one this command works on"},
    };
    for (const auto& c : cases) {
        Session session = session_with(book_of({"S", "T"}));
        EXPECT_EQ(exec(session, "insert.sparkline", c.params), std::string("error: ") + c.error) << c.params;
        EXPECT_TRUE(sheet_at(session).sparklines.empty()) << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
    }
}

}  // namespace
