/*
 * Checks the commands that change a chart's look: adding elements, quick layouts, series colours
 * and trendlines. Each test builds a chart in memory, puts it in a one-sheet workbook, runs
 * commands by name and reads the chart back as text in which absent, empty and default values look
 * different. Much of the coverage is about parameters that are missing, of the wrong type or out
 * of range, since some fall back to a default, some are clamped and others are refused. The
 * refusal and undo tests check that a failed command adds no history and that one undo takes back
 * a whole command.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::Series;
using orlith_model::features::Trendline;
using orlith_model::style::Color;

// A chart with id 3 and `count` series of `kind`'s own kinds (absent when empty).
Chart chart_of(ChartKind kind, std::size_t count, std::vector<std::optional<ChartKind>> own = {}) {
    Chart chart;
    chart.id = 3;
    chart.kind = kind;
    for (std::size_t s = 0; s < count; ++s) {
        Series series;
        // Each series gets its own row, starting below row 1: series 0 reads B2:D2, series 1 reads
        // B3:D3.
        series.values = "Sheet1!$B$" + std::to_string(s + 2) + ":$D$" + std::to_string(s + 2);
        // `own` may be shorter than `count`; the series past its end keep no kind of their own and
        // follow the chart's.
        if (s < own.size()) series.kind = own[s];
        chart.series.push_back(series);
    }
    return chart;
}

Session session_of(Chart chart) {
    auto book = book_of({"Sheet1"});
    book.sheet_mut(0)->charts = {std::move(chart)};
    return session_with(std::move(book));
}

const Chart& chart_in(const Session& session) { return sheet_at(session).charts.back(); }

// Quotes keep an empty text apart from an absent one. The difference matters: switching the title
// off stores an empty text, while switching axis titles off removes them.
std::string text(const std::optional<std::string>& t) { return t ? "'" + *t + "'" : "-"; }

// The chart's settings these commands touch.
std::string settings(const Chart& c) {
    return "title=" + text(c.title) + " legend=" + std::string(orlith_model::features::name(c.legend)) +
           " labels=" + (c.data_labels ? "1" : "0") + " grid=" + (c.gridlines ? "1" : "0") + " x=" + text(c.x_title) +
           " y=" + text(c.y_title);
}

// Each series' trendlines as "kind forward backward", series split by "|".
std::string trendlines(const Chart& c) {
    std::string out;
    for (std::size_t i = 0; i < c.series.size(); ++i) {
        // The separator is written for series without trendlines too, so `|[Linear 0 0]` means
        // that only the second series has one.
        if (i > 0) out += "|";
        for (const Trendline& t : c.series[i].trendlines) {
            char numbers[64];
            // `%g` drops trailing zeros, so the expected strings read `0` and `1.5` and not
            // `0.000000`.
            std::snprintf(numbers, sizeof numbers, " %g %g%s", t.forward, t.backward,
                          t.display_equation ? " eq" : "");
            out += "[" + orlith_model::features::debug_text(t.kind) + numbers + "]";
        }
    }
    return out;
}

TEST(ChartAddElement, SetsEachElement) {
    // The steps of a case run in order on one session, so a later step sees what an earlier one
    // set. A missing `element`, or one that is not a string, means the title, and `on` defaults to
    // true. Switching the title on again after it was emptied gives the placeholder text, so an
    // empty title does not count as one to keep. An unknown legend position falls back to the
    // bottom.
    const struct {
        std::vector<json> steps;
        const char* want;
    } cases[] = {
        {{json::object()}, "title='Chart Title' legend=None labels=0 grid=0 x=- y=-"},
        {{{{"element", "title"}, {"on", false}}}, "title='' legend=None labels=0 grid=0 x=- y=-"},
        {{{{"element", "title"}, {"on", false}}, json::object()},
         "title='Chart Title' legend=None labels=0 grid=0 x=- y=-"},
        {{{{"element", 4}}}, "title='Chart Title' legend=None labels=0 grid=0 x=- y=-"},
        {{{{"element", "legend"}, {"position", "left"}}}, "title=- legend=Left labels=0 grid=0 x=- y=-"},
        {{{{"element", "legend"}, {"position", "middle"}}}, "title=- legend=Bottom labels=0 grid=0 x=- y=-"},
        {{{{"element", "legend"}}, {{"element", "legend"}, {"on", false}}},
         "title=- legend=None labels=0 grid=0 x=- y=-"},
        {{{{"element", "dataLabels"}}, {{"element", "gridlines"}}}, "title=- legend=None labels=1 grid=1 x=- y=-"},
        {{{{"element", "axisTitles"}}}, "title=- legend=None labels=0 grid=0 x='Axis Title' y='Axis Title'"},
        {{{{"element", "axisTitles"}}, {{"element", "axisTitles"}, {"on", false}}},
         "title=- legend=None labels=0 grid=0 x=- y=-"},
    };
    for (const auto& c : cases) {
        Session session = session_of(chart_of(ChartKind::Line, 2));
        for (const json& step : c.steps) ASSERT_EQ(exec(session, "chart.addElement", step), R"({"chart":3})") << step;
        EXPECT_EQ(settings(chart_in(session)), c.want) << json(c.steps);
    }
}

TEST(ChartAddElement, KeepsTextsAlreadyThereAndSmoothsEverySeries) {
    Chart chart = chart_of(ChartKind::Line, 2);
    // With a title and an X title already present, only the missing Y title may receive the
    // placeholder.
    chart.title = "Sales";
    chart.x_title = "Year";
    Session session = session_of(std::move(chart));
    exec(session, "chart.addElement");
    exec(session, "chart.addElement", {{"element", "axisTitles"}});
    exec(session, "chart.addElement", {{"element", "smooth"}});
    const Chart& done = chart_in(session);
    EXPECT_EQ(settings(done), "title='Sales' legend=None labels=0 grid=0 x='Year' y='Axis Title'");
    EXPECT_TRUE(done.series[0].smooth && done.series[1].smooth);
}

TEST(ChartAddElement, BuildsTrendlinesFromTheirParameters) {
    // Integers out of range are clamped: order 9 becomes 6, period 1 becomes 2 and period 1000
    // becomes 255. A float is not accepted as an integer, so order 3.0 and period 1e12 give the
    // default of 2. The forecast lengths do take fractions, and a negative one becomes 0.
    // `linearForecast` is a linear trendline that looks 2 ahead unless `forward` says otherwise. A
    // `series` that is not a number is ignored, and the trendline goes to both series.
    const struct {
        json params;
        const char* want;
    } cases[] = {
        {json::object(), "[Linear 0 0]|[Linear 0 0]"},
        {{{"type", "polynomial"}, {"order", 3.0}}, "[Polynomial(2) 0 0]|[Polynomial(2) 0 0]"},
        {{{"type", "polynomial"}, {"order", 9}}, "[Polynomial(6) 0 0]|[Polynomial(6) 0 0]"},
        {{{"type", "movingAverage"}, {"period", 1}}, "[MovingAverage(2) 0 0]|[MovingAverage(2) 0 0]"},
        {{{"type", "movingAverage"}, {"period", 1000}}, "[MovingAverage(255) 0 0]|[MovingAverage(255) 0 0]"},
        {{{"type", "movingAverage"}, {"period", 1e12}}, "[MovingAverage(2) 0 0]|[MovingAverage(2) 0 0]"},
        {{{"type", "linearForecast"}}, "[Linear 2 0]|[Linear 2 0]"},
        {{{"type", "linearForecast"}, {"forward", 5}}, "[Linear 5 0]|[Linear 5 0]"},
        {{{"forward", -3}, {"backward", 1.5}, {"displayEquation", true}}, "[Linear 0 1.5 eq]|[Linear 0 1.5 eq]"},
        {{{"type", "exponential"}, {"series", 1}}, "|[Exponential 0 0]"},
        {{{"type", "power"}, {"series", "0"}}, "[Power 0 0]|[Power 0 0]"},
    };
    for (const auto& c : cases) {
        Session session = session_of(chart_of(ChartKind::Scatter, 2));
        json params = c.params;
        // Added here for each case, so the table shows only the parameters that differ.
        params["element"] = "trendline";
        ASSERT_EQ(exec(session, "chart.addElement", params), R"({"chart":3})") << params;
        EXPECT_EQ(trendlines(chart_in(session)), c.want) << params;
    }
}

TEST(ChartAddElement, AddsTrendlinesOnlyWhereTheKindTakesThem) {
    // In a combo chart each series is judged by its own kind. Series 0 has none and still takes a
    // trendline, the stacked column is skipped without an error, and the line takes one.
    Session combo = session_of(chart_of(ChartKind::Combo, 3, {std::nullopt, ChartKind::ColumnStacked, ChartKind::Line}));
    const json on = {{"element", "trendline"}};
    exec(combo, "chart.addElement", on);
    // A second call appends another trendline and does not replace the first.
    exec(combo, "chart.addElement", on);
    EXPECT_EQ(trendlines(chart_in(combo)), "[Linear 0 0][Linear 0 0]||[Linear 0 0][Linear 0 0]");
    // Switching off removes both trendlines of series 0 and leaves those of series 2 alone.
    exec(combo, "chart.addElement", {{"element", "trendline"}, {"on", false}, {"series", 0}});
    EXPECT_EQ(trendlines(chart_in(combo)), "||[Linear 0 0][Linear 0 0]");

    Session pie = session_of(chart_of(ChartKind::Pie, 1));
    // Adding fails when no series can take a trendline. Removing from the same chart succeeds,
    // although there is nothing to remove.
    EXPECT_EQ(exec(pie, "chart.addElement", on),
              "error: invalid parameters for `chart.addElement`: trendlines need a 2-D column, bar, line, area, "
              "scatter or bubble series");
    EXPECT_EQ(exec(pie, "chart.addElement", {{"element", "trendline"}, {"on", false}}), R"({"chart":3})");
}

TEST(ChartDesign, RefusesBadParametersAndLeavesNoHistory) {
    // Element names are case-sensitive. An integer `chart` that matches no id is an error, whether
    // it is 0 or as large as 4294967296 (2^32); it does not fall back to the last chart.
    const struct {
        const char* id;
        json params;
        const char* error;
    } cases[] = {
        {"chart.addElement", {{"element", "Legend"}}, "invalid parameters for `chart.addElement`: unknown element `Legend`"},
        {"chart.addElement", {{"element", "trendline"}, {"type", "cubic"}},
         "invalid parameters for `chart.addElement`: unknown trendline type `cubic`"},
        {"chart.addElement", {{"element", "trendline"}, {"series", 5}},
         "invalid parameters for `chart.addElement`: no such series"},
        {"chart.addElement", {{"chart", 4}}, "invalid parameters for `chart`: no chart on this sheet"},
        {"chart.quickLayout", {{"chart", 4294967296}}, "invalid parameters for `chart`: no chart on this sheet"},
        {"chart.changeColors", {{"chart", 0}}, "invalid parameters for `chart`: no chart on this sheet"},
        {"chart.formatSelection", {{"chart", 99}}, "invalid parameters for `chart`: no chart on this sheet"},
    };
    for (const auto& c : cases) {
        Session session = session_of(chart_of(ChartKind::Line, 2));
        EXPECT_EQ(exec(session, c.id, c.params), std::string("error: ") + c.error) << c.id << " " << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.id;
    }
    Session empty = session_with(book_of({"Sheet1"}));
    EXPECT_EQ(exec(empty, "chart.quickLayout"), "error: invalid parameters for `chart`: no chart on this sheet");
    // With no workbook open the command is reported as unavailable, which is a different error
    // from an open sheet without charts.
    Session none;
    EXPECT_EQ(exec(none, "chart.move"), "error: command `chart.move` is not available right now: no workbook open");
}

TEST(ChartDesign, PicksTheChartByIdElseTheLast) {
    auto book = book_of({"Sheet1"});
    Chart first = chart_of(ChartKind::Line, 1);
    first.id = 7;
    book.sheet_mut(0)->charts = {first, chart_of(ChartKind::Line, 1)};
    Session session = session_with(std::move(book));
    // Only an integer selects by id. The string "7" and the number 7.5 are treated as if no
    // `chart` was given, so the last chart, id 3, is changed.
    EXPECT_EQ(exec(session, "chart.addElement", {{"chart", 7}}), R"({"chart":7})");
    EXPECT_EQ(exec(session, "chart.addElement", {{"chart", "7"}}), R"({"chart":3})");
    EXPECT_EQ(exec(session, "chart.addElement", {{"chart", 7.5}}), R"({"chart":3})");
}

TEST(ChartQuickLayout, SetsLegendLabelsGridlinesAndAxisTitles) {
    // Layouts 1 to 4 remove the axis titles, including the existing `Year`; 5 and 6 keep it and
    // fill in the missing Y title. The numbers 0 and 9 and the string "2" all act as layout 1. The
    // chart's own title stays in each case.
    const struct {
        json layout;
        const char* want;
    } cases[] = {
        {1, "title='T' legend=Right labels=0 grid=1 x=- y=-"},
        {2, "title='T' legend=Top labels=1 grid=0 x=- y=-"},
        {3, "title='T' legend=Bottom labels=0 grid=1 x=- y=-"},
        {4, "title='T' legend=Bottom labels=1 grid=0 x=- y=-"},
        {5, "title='T' legend=None labels=0 grid=1 x='Year' y='Axis Title'"},
        {6, "title='T' legend=Right labels=0 grid=1 x='Year' y='Axis Title'"},
        {0, "title='T' legend=Right labels=0 grid=1 x=- y=-"},
        {9, "title='T' legend=Right labels=0 grid=1 x=- y=-"},
        {"2", "title='T' legend=Right labels=0 grid=1 x=- y=-"},
    };
    for (const auto& c : cases) {
        Chart chart = chart_of(ChartKind::Line, 1);
        chart.title = "T";
        chart.x_title = "Year";
        Session session = session_of(std::move(chart));
        ASSERT_EQ(exec(session, "chart.quickLayout", {{"layout", c.layout}}), R"({"chart":3})");
        EXPECT_EQ(settings(chart_in(session)), c.want) << c.layout;
    }
}

// Series colours: "auto", "rgb:RRGGBB" or "theme:index:tint".
std::string colors(const Chart& c) {
    std::string out;
    for (const Series& s : c.series) {
        if (!out.empty()) out += " ";
        if (!s.color) {
            out += "auto";
        } else if (s.color->kind() == Color::Kind::Rgb) {
            char hex[16];
            // Six digits with leading zeros keep a colour such as 00FF00 readable at full width.
            std::snprintf(hex, sizeof hex, "rgb:%06X", s.color->rgb());
            out += hex;
        } else {
            out += "theme:" + std::to_string(s.color->theme_index()) + ":" + std::to_string(s.color->tint());
        }
    }
    return out;
}

TEST(ChartChangeColors, ColoursEverySeries) {
    // Given colours are used in turn and start over when they run out, and they win over
    // `palette`. If none of them is valid, the series become automatic. Monochrome tints run from
    // -400 in steps of 200 and accent tints from -500 in steps of 250, both capped at 800: the
    // seventh accent series would reach 1000 and gets 800. The theme index is 3 plus the accent
    // number, at most 9, so `accent+3` gives 6; `accent256`, `accent0` and `accent2x` give 4.
    const struct {
        std::size_t series;
        json params;
        const char* want;
    } cases[] = {
        {3, {{"colors", {"#C00000"}}}, "rgb:C00000 rgb:C00000 rgb:C00000"},
        {3, {{"colors", {"zz", 5}}}, "auto auto auto"},
        {3, {{"colors", {"FF112233", "#445566"}}, {"palette", "monochrome"}}, "rgb:112233 rgb:445566 rgb:112233"},
        {10, {{"palette", "monochrome"}},
         "theme:4:-400 theme:4:-200 theme:4:0 theme:4:200 theme:4:400 theme:4:600 theme:4:800 theme:4:800 "
         "theme:4:800 theme:4:800"},
        {2, {{"palette", "accent"}}, "theme:4:-500 theme:4:-250"},
        {7, {{"palette", "accent9"}},
         "theme:9:-500 theme:9:-250 theme:9:0 theme:9:250 theme:9:500 theme:9:750 theme:9:800"},
        {1, {{"palette", "accent+3"}}, "theme:6:-500"},
        {1, {{"palette", "accent256"}}, "theme:4:-500"},
        {1, {{"palette", "accent0"}}, "theme:4:-500"},
        {1, {{"palette", "accent2x"}}, "theme:4:-500"},
        {2, {{"palette", "Accent1"}}, "auto auto"},
        {2, {{"palette", "colorful"}}, "auto auto"},
    };
    for (const auto& c : cases) {
        Chart chart = chart_of(ChartKind::Line, c.series);
        // Starting from an explicit colour makes `auto` in the result proof that the command
        // cleared it, not that it left the series alone.
        for (Series& s : chart.series) s.color = Color::Rgb(0x010101);
        Session session = session_of(std::move(chart));
        ASSERT_EQ(exec(session, "chart.changeColors", c.params), R"({"chart":3})") << c.params;
        EXPECT_EQ(colors(chart_in(session)), c.want) << c.params;
    }
}

TEST(ChartFormatSelection, ColoursOneSeries) {
    // Without `series` the first one is changed. A missing or unreadable colour resets the series
    // to automatic. A series index past the end changes nothing, yet the command still replies
    // with the chart id, unlike `chart.addElement`, which refuses such an index for trendlines.
    const struct {
        json params;
        const char* want;
    } cases[] = {
        {{{"color", "#00FF00"}}, "rgb:00FF00 rgb:010101"},
        {{{"series", 1}, {"color", "123456"}}, "rgb:010101 rgb:123456"},
        {{{"series", 1}}, "rgb:010101 auto"},
        {{{"color", "green"}}, "auto rgb:010101"},
        {{{"series", 9}, {"color", "123456"}}, "rgb:010101 rgb:010101"},
    };
    for (const auto& c : cases) {
        Chart chart = chart_of(ChartKind::Line, 2);
        for (Series& s : chart.series) s.color = Color::Rgb(0x010101);
        Session session = session_of(std::move(chart));
        ASSERT_EQ(exec(session, "chart.formatSelection", c.params), R"({"chart":3})") << c.params;
        EXPECT_EQ(colors(chart_in(session)), c.want) << c.params;
    }
}

TEST(ChartDesign, OneUndoRestoresTheChart) {
    Session session = session_of(chart_of(ChartKind::Line, 2));
    const Chart before = chart_in(session);
    exec(session, "chart.quickLayout", {{"layout", 5}});
    // Guards the final comparison: if the layout had changed nothing, the undo check would pass
    // without proving anything.
    EXPECT_NE(chart_in(session), before);
    exec(session, "edit.undo");
    EXPECT_EQ(chart_in(session), before);
}

}  // namespace
