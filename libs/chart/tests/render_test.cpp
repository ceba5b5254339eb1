/*
 * Checks the renderer by drawing small charts into lists of primitives and looking at the texts,
 * rectangles and lines found there. draw() runs render with a CharMeasure, so text widths come
 * from the test's own measure and the expected positions can be worked out by hand. all<T>() picks
 * one sort of primitive in drawing order, and several tests rely on that order, for instance on
 * the background coming first. Other tests cover the limits that sanitize puts on the data and the
 * colour sequence of point_color. The last test compares each reference chart with its stored
 * golden.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golden.h"
#include "orlith_chart/chart.h"
#include "reference_charts.h"
#include "select.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
// The function, not its namespace of the same name.
using orlith_chart::render::render;
namespace testing = orlith_chart::testing;

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::TrendlineKind;
using testing::all;
using testing::CharMeasure;

// The legend is off by default, so a test has the whole inner canvas for its plot unless it asks
// for a legend.
Chart chart_of(ChartKind kind, LegendPos legend = LegendPos::None) {
    Chart c;
    c.kind = kind;
    c.legend = legend;
    return c;
}

// Every series gets colour 0, so these tests can't tell series apart by colour. Without values a
// series still has a name, which is enough for titles and legends.
SeriesData series(std::string name, std::vector<std::optional<double>> values = {}) {
    SeriesData s;
    s.name = std::move(name);
    s.values = std::move(values);
    s.color = point_color(0);
    return s;
}

std::vector<Prim> draw(const Chart& chart, const ChartData& data, float w = 400, float h = 300) {
    CharMeasure m;
    return render(chart, data, m, w, h);
}

// Titles, legend entries and axis labels all come back here in drawing order, so a test that
// compares the whole list needs a chart that draws no other text.
std::vector<std::string> texts(const std::vector<Prim>& list) {
    std::vector<std::string> out;
    for (const auto* t : all<Prim::Text>(list)) out.push_back(t->text);
    return out;
}

TEST(Render, CanvasSizeGuard) {
    ChartData data;
    data.series = {series("A", {1.0, 2.0})};
    const Chart chart = chart_of(ChartKind::ColumnClustered);
    // Each pair spoils one side and leaves the other at 100: too small, too large, not a number,
    // infinite. Any of them must give an empty list.
    for (auto [w, h] : {std::pair{0.5f, 100.0f}, std::pair{100.0f, 2e7f}, std::pair{NAN, 100.0f},
                        std::pair{100.0f, INFINITY}}) {
        EXPECT_TRUE(draw(chart, data, w, h).empty()) << w << " x " << h;
    }
    // A 1 × 1 canvas is accepted, but holds just the white background with its border.
    const auto tiny = draw(chart, data, 1, 1);
    ASSERT_EQ(tiny.size(), 1u);
    EXPECT_EQ(std::get<Prim::Rect>(tiny[0]),
              (Prim::Rect{Stroke{GRID_COLOR, 1}, 0, 0, 1, 1, 0, Rgba{255, 255, 255, 255}}));
}

// The plot area's own fill and outline lie behind the plot, after the chart's background.
TEST(Render, PlotAreaLookIsDrawnBehindThePlot) {
    ChartData data;
    data.series = {series("A", {1.0, 2.0})};
    const Chart chart = chart_of(ChartKind::ColumnClustered);
    const Rgba grey{0xC0, 0xC0, 0xC0, 255};
    const Stroke red{Rgba{255, 0, 0, 255}, 1.5f};
    // Only the count is used here, because the drawn list is a temporary that is gone after this
    // statement.
    const std::size_t plain = all<Prim::Rect>(draw(chart, data)).size();
    data.plot_fill = grey;
    data.plot_outline = red;
    const auto prims = draw(chart, data);
    const auto rects = all<Prim::Rect>(prims);
    // One more rectangle, not two: the fill and the outline are drawn as a single primitive.
    ASSERT_EQ(rects.size(), plain + 1);
    const Prim::Rect& back = *rects[1];  // rects[0] is the chart's background
    EXPECT_EQ(back.fill, grey);
    EXPECT_EQ(back.stroke, red);
    // Loose lower bounds show that the rectangle spans a plot without tying the test to the exact
    // layout.
    EXPECT_GT(back.w, 100.0f);
    EXPECT_GT(back.h, 100.0f);
}

TEST(Render, TitleComesFromTheChartOrItsOnlySeries) {
    struct Case {
        std::optional<std::string> title;
        std::vector<std::string> names;
        std::vector<std::string> want;
    };
    // A missing title falls back to the series name, but only when there is a single series. A
    // title of nothing but spaces is still a title: it stops the fallback and draws nothing. Other
    // titles are trimmed. The series have no values, so the title is the only text that can
    // appear.
    const Case cases[] = {
        {std::nullopt, {"Sales"}, {"Sales"}},
        {std::nullopt, {"Sales", "Costs"}, {}},
        {"   ", {"Sales"}, {}},
        {"  Q1 results ", {"Sales", "Costs"}, {"Q1 results"}},
    };
    for (const Case& c : cases) {
        Chart chart = chart_of(ChartKind::Pie);
        chart.title = c.title;
        ChartData data;
        for (const auto& name : c.names) data.series.push_back(series(name));
        EXPECT_EQ(texts(draw(chart, data)), c.want) << c.names.size();
    }
}

TEST(Render, MarginAndTitleSizeFollowTheCanvas) {
    struct Case {
        float w, h, pad, size;
    };
    // The margin fits 4% of the shorter side, up to 10: a height of 300 would give 12 and is held
    // to 10, while 50 gives 2. The title is centred across the canvas and starts at the margin.
    for (Case c : {Case{400, 300, 10, 14}, Case{100, 50, 2, 6}}) {
        Chart chart = chart_of(ChartKind::Pie);
        chart.title = "T";
        const auto list = draw(chart, ChartData{}, c.w, c.h);
        const auto title = all<Prim::Text>(list);
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(*title[0], (Prim::Text{"T", c.w / 2, c.pad, c.size, LABEL_COLOR, 0, false, 1, 0}));
    }
}

TEST(Render, LegendRowsAndColumnLeaveOutWhatDoesNotFit) {
    ChartData data;
    for (int i = 1; i <= 10; ++i) data.series.push_back(series("Item" + std::to_string(i)));
    // 200 × 100: inner 192 × 92, one row; each item 5 × 4.5 + 11.2 = 33.7 wide, four fit.
    const auto bottom = draw(chart_of(ChartKind::ColumnClustered, LegendPos::Bottom), data, 200, 100);
    EXPECT_EQ(texts(bottom), (std::vector<std::string>{"Item1", "Item2", "Item3", "Item4"}));
    const auto squares = all<Prim::Rect>(bottom);
    // The background and four swatches; the series have no values, so no columns add to the count.
    ASSERT_EQ(squares.size(), 5u);
    // Four items and three gaps take 134.8 + 35.1 = 169.9. A fifth item would need 215.3, more
    // than the 192 available.
    const float row_width = 4 * 33.7f + 3 * 11.7f;
    EXPECT_NEAR(squares[1]->x, 4 + (192 - row_width) / 2, 1e-4);
    // The row's top is at 81.6 and its middle at 88.8; half a swatch of 3.6 higher gives 85.2.
    EXPECT_NEAR(squares[1]->y, 4 + 92 - 14.400001f + 7.2000003f - 3.6f, 1e-4);

    // 300 × 60: inner height 55.2 holds three rows of 14.4.
    const auto right = draw(chart_of(ChartKind::Line, LegendPos::Right), data, 300, 60);
    // Three rows take 43.2 of the 55.2; a fourth would need 57.6.
    EXPECT_EQ(texts(right), (std::vector<std::string>{"Item1", "Item2", "Item3"}));
    const auto first = all<Prim::Text>(right)[0];
    // The column is sized for all ten names, even those left out, so its width is 27 + 18.4 =
    // 45.4. The 18.4 is also the distance from the column's edge to the text.
    const float column = 6 * 4.5f + 18.4f;  // "Item10" is the widest
    EXPECT_NEAR(first->x, 2.4f + 295.2f - column + 18.4f, 1e-4);
    // The three rows are centred in the height: 2.4 + 6 gives the first row's top, and 7.2 more
    // its middle, 15.6.
    EXPECT_NEAR(first->y, 2.4f + (55.2f - 3 * 14.400001f) / 2 + 7.2000003f, 1e-4);
}

TEST(Render, PlotTakesWhatTheLegendLeaves) {
    ChartData data;
    data.series = {series("A", {1.0, 2.0}), series("B", {3.0, 4.0})};
    // Gives the far end of the first line drawn in the axis colour. The point is returned by
    // value, so it outlives the local list.
    const auto axis_end = [&](LegendPos pos) {
        const auto list = draw(chart_of(ChartKind::ColumnClustered, pos), data);
        return all<Prim::Polyline>(list, AXIS_COLOR).at(0)->points[1];
    };
    // Pad 10, then the frame's right margin of 4.
    EXPECT_FLOAT_EQ(axis_end(LegendPos::None).x, 400 - 10 - 4);
    EXPECT_LT(axis_end(LegendPos::Right).x, 400 - 10 - 4);
    // y grows downwards, so a smaller y means that the plot ends higher and leaves room below.
    EXPECT_LT(axis_end(LegendPos::Bottom).y, axis_end(LegendPos::None).y);
}

TEST(Render, NoSeriesDrawsOnlyTheSharedParts) {
    Chart chart = chart_of(ChartKind::ColumnClustered, LegendPos::Right);
    chart.title = "Empty";
    chart.x_title = "X";
    const auto list = draw(chart, ChartData{});
    // Just the background and the title: with no series, neither the legend nor the x title is
    // drawn, although both are asked for.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::get<Prim::Text>(list[1]).text, "Empty");
}

TEST(Render, AxisTitlesOnlyForKindsWithAxes) {
    ChartData data;
    data.series = {series("A", {1.0, 2.0}), series("B", {2.0, 1.0})};
    struct Case {
        ChartKind kind;
        bool titled;
    };
    const Case cases[] = {
        {ChartKind::ColumnClustered, true}, {ChartKind::BarStacked, true}, {ChartKind::Line, true},
        {ChartKind::Area, true},           {ChartKind::Scatter, true},    {ChartKind::Histogram, true},
        {ChartKind::Pie, false},           {ChartKind::Radar, false},     {ChartKind::Treemap, false},
    };
    for (const Case& c : cases) {
        Chart chart = chart_of(c.kind);
        chart.x_title = "Across";
        chart.y_title = " Up ";
        const auto list = draw(chart, data);
        const Prim::Text* x = nullptr;
        const Prim::Text* y = nullptr;
        for (const auto* t : all<Prim::Text>(list)) {
            if (t->text == "Across") x = t;
            // The y title is given with spaces around it and must be drawn trimmed, so the search
            // is for the trimmed text.
            if (t->text == "Up") y = t;
        }
        // These must be ASSERTs, as the pointers are followed below.
        ASSERT_EQ(x != nullptr, c.titled) << name(c.kind);
        ASSERT_EQ(y != nullptr, c.titled) << name(c.kind);
        if (!c.titled) continue;
        // Centred on the inner width, 10 + 190 = 200, with its anchor on the bottom margin at 300
        // - 10.
        EXPECT_EQ(*x, (Prim::Text{"Across", 10 + 380 / 2.0f, 290, 10, LABEL_COLOR, 0, false, 1, 2}));
        // Turned a quarter to read upwards, and centred on the 264 that remain of the inner height
        // of 280 once the x title has taken 16, so at 142.
        EXPECT_EQ(*y, (Prim::Text{"Up", 10, 10 + (280 - 16) / 2.0f, 10, LABEL_COLOR, -std::numbers::pi_v<float> / 2,
                                  false, 1, 0}));
    }
}

TEST(Render, WaterfallLegendComesBeforeItsPlot) {
    ChartData data;
    data.series = {series("A", {1.0, 2.0})};
    auto list = draw(chart_of(ChartKind::Waterfall, LegendPos::Right), data);
    // This makes 8 primitives. The list is cut to that length before its texts are read, so legend
    // entries drawn after the plot would be missing and the test would fail.
    const std::size_t head = 1u + 1u + 3u * 2u;  // background, title, and a swatch and text per entry
    ASSERT_GT(list.size(), head);
    list.resize(head);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"A", "Increase", "Decrease", "Total"}));
}

TEST(Sanitize, BoundsAndGaps) {
    ChartData data;
    data.categories.assign(100'001, "c");
    // Infinite and NaN values become gaps, while finite ones beyond 1e300 are clamped and keep
    // their sign.
    SeriesData s = series("S", {1.0, NAN, INFINITY, 2e300, -2e300, std::nullopt});
    s.x_values = std::vector<std::optional<double>>{-INFINITY, 3.0};
    TrendlineData t;
    t.kind = TrendlineKind::Linear{};
    s.trendlines.assign(20, t);
    data.series.assign(300, s);
    // Only the first series is made too long, which is enough to test the limit without 300 huge
    // lists.
    data.series[0].values.resize(100'005, 1.0);

    const ChartData out = sanitize(data);
    EXPECT_EQ(out.categories.size(), 100'000u);
    ASSERT_EQ(out.series.size(), 255u);
    const SeriesData& first = out.series[0];
    EXPECT_EQ(first.values.size(), 100'000u);
    EXPECT_EQ(std::vector(first.values.begin(), first.values.begin() + 6),
              (std::vector<std::optional<double>>{1.0, std::nullopt, std::nullopt, 1e300, -1e300, std::nullopt}));
    EXPECT_EQ(first.x_values, (std::vector<std::optional<double>>{std::nullopt, 3.0}));
    // A list that was never set stays unset and does not turn into an empty one.
    EXPECT_FALSE(first.bubble_sizes.has_value());
    EXPECT_EQ(first.trendlines.size(), 16u);
    EXPECT_EQ(first.name, "S");
}

TEST(Render, ReadsOutOfBoundsDataThroughTheBoundedCopy) {
    const Chart chart = chart_of(ChartKind::Line, LegendPos::Right);
    ChartData raw;
    raw.series = {series("A", {1.0, NAN, 3e300, 2.0})};
    ChartData bounded;
    bounded.series = {series("A", {1.0, std::nullopt, 1e300, 2.0})};
    EXPECT_FALSE(within_bounds(raw));
    EXPECT_TRUE(within_bounds(bounded));
    // Drawing the raw data must match drawing data cleaned by hand: NAN as a gap and 3e300 as
    // 1e300.
    EXPECT_EQ(draw(chart, raw), draw(chart, bounded));
    raw.series.assign(300, bounded.series[0]);
    bounded.series.assign(255, bounded.series[0]);
    EXPECT_EQ(draw(chart, raw), draw(chart, bounded));
}

TEST(PointColor, DefaultThemeAccentsThenTints) {
    // Indices 0 and 5 are the first and last of the six plain accents; index 6 begins the
    // lightened ones.
    EXPECT_EQ(point_color(0), (Rgba{0x15, 0x60, 0x82, 255}));
    EXPECT_EQ(point_color(5), (Rgba{0x4E, 0xA7, 0x2E, 255}));
    // Accent 1 again, lightened, and the same every 36 colours.
    const Rgba light = point_color(6);
    EXPECT_GT(light.r, 0x15);
    EXPECT_GT(light.g, 0x60);
    EXPECT_GT(light.b, 0x82);
    EXPECT_EQ(point_color(42), light);
}

TEST(Render, GoldenReferenceCharts) {
    // A chart added to reference_charts() is covered here without further change, but needs a
    // golden under its name.
    for (const auto& r : testing::reference_charts()) {
        CharMeasure m;
        testing::expect_golden(r.name, render(r.chart, r.data, m, r.width, r.height));
    }
}

}  // namespace
