/*
 * Checks which entries a legend lists, with what names, colours and symbols, and how the symbols
 * are drawn. The tests fill a ChartData by hand and pass it with a Chart to legend_entries,
 * comparing the full result in order. Automatic trendline names and the fallback for category
 * labels are checked separately, and the drawn symbols against a golden file.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golden.h"
#include "orlith_chart/render.h"
#include "orlith_chart/trend.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::TrendlineKind;

constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};

Chart chart_of(ChartKind kind, LegendPos legend = LegendPos::Right) {
    Chart c;
    c.kind = kind;
    c.legend = legend;
    return c;
}

// The values are all 1, because the legend tests depend on the number of points, not on their
// size.
SeriesData series(std::string name, Rgba color, std::size_t points, ChartKind kind = ChartKind::Line) {
    SeriesData s;
    s.name = std::move(name);
    s.color = color;
    s.values.assign(points, 1.0);
    s.kind = kind;
    return s;
}

TEST(CatLabel, TextOrPositionNumber) {
    ChartData data;
    data.categories = {"a", "", "c"};
    // An empty category text stays empty. The position number, counted from 1, appears only past
    // the end of the list: index 9 gives "10".
    EXPECT_EQ(cat_label(data, 0), "a");
    EXPECT_EQ(cat_label(data, 1), "");
    EXPECT_EQ(cat_label(data, 9), "10");
}

TEST(LegendEntries, PieListsItsPoints) {
    ChartData data;
    // Three points but two colours: the third starts over with RED. Without categories the points
    // are named by number.
    data.series = {series("S", RED, 3)};
    data.point_colors = {RED, BLUE};
    EXPECT_EQ(legend_entries(chart_of(ChartKind::Pie), data),
              (std::vector<LegendEntry>{
                  {"1", RED, Swatch::Square}, {"2", BLUE, Swatch::Square}, {"3", RED, Swatch::Square}}));
    data.categories = {"x", "y", "z"};
    // With no colours given, each point falls back to point_color of its index.
    data.point_colors.clear();
    const auto entries = legend_entries(chart_of(ChartKind::Doughnut), data);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2], (LegendEntry{"z", point_color(2), Swatch::Square}));
}

TEST(LegendEntries, WaterfallAndKindsWithoutLegend) {
    ChartData data;
    data.series = {series("S", BLUE, 3)};
    // The entries describe the direction of change, not the series: two have fixed colours, and
    // only the total takes the colour of the series.
    EXPECT_EQ(legend_entries(chart_of(ChartKind::Waterfall), data),
              (std::vector<LegendEntry>{{"Increase", {62, 155, 95, 255}, Swatch::Square},
                                        {"Decrease", {214, 79, 69, 255}, Swatch::Square},
                                        {"Total", BLUE, Swatch::Square}}));
    // These kinds list nothing even though chart_of asks for a legend on the right.
    for (ChartKind k : {ChartKind::Histogram, ChartKind::Funnel, ChartKind::Stock}) {
        EXPECT_TRUE(legend_entries(chart_of(k), data).empty());
    }
    EXPECT_TRUE(legend_entries(chart_of(ChartKind::Line, LegendPos::None), data).empty());
    // The fixed waterfall entries also need a series; without one the list is empty.
    EXPECT_TRUE(legend_entries(chart_of(ChartKind::Waterfall), ChartData{}).empty());
}

TEST(LegendEntries, SeriesThenTrendlines) {
    ChartData data;
    data.series = {series("A", RED, 2), series("B", BLUE, 2)};
    TrendlineData linear;
    linear.kind = TrendlineKind::Linear{};
    linear.color = BLUE;
    // Attached to the second series, whose name appears in the brackets of the automatic name.
    // Trendline entries come after the series entries.
    data.series[1].trendlines = {linear};
    EXPECT_EQ(legend_entries(chart_of(ChartKind::Line), data),
              (std::vector<LegendEntry>{
                  {"A", RED, Swatch::Line}, {"B", BLUE, Swatch::Line}, {"Linear (B)", BLUE, Swatch::Line}}));
    // A stacked line shows no trendline entries; a combo takes each series' own kind.
    EXPECT_EQ(legend_entries(chart_of(ChartKind::LineStacked), data).size(), 2u);
    // The chart kind is Combo from here on, so the symbol comes from each series: a marker for
    // scatter, a square for stacked columns. The trendline is still attached to B but is not
    // listed, as B is now stacked.
    data.series[0].kind = ChartKind::Scatter;
    data.series[1].kind = ChartKind::ColumnStacked;
    EXPECT_EQ(legend_entries(chart_of(ChartKind::Combo), data),
              (std::vector<LegendEntry>{{"A", RED, Swatch::Marker}, {"B", BLUE, Swatch::Square}}));
}

TEST(AutoName, KindLabels) {
    struct Case {
        TrendlineKind kind;
        std::string want;
    };
    // The period of a moving average is held between 2 and 255 before it is written, so 1 reads as
    // 2 and 1000 as 255. The degree of a polynomial does not show in its name.
    const Case cases[] = {
        {TrendlineKind::Linear{}, "Linear (Sales)"},
        {TrendlineKind::Exponential{}, "Expon. (Sales)"},
        {TrendlineKind::Logarithmic{}, "Log. (Sales)"},
        {TrendlineKind::Polynomial{3}, "Poly. (Sales)"},
        {TrendlineKind::Power{}, "Power (Sales)"},
        {TrendlineKind::MovingAverage{3}, "3 per. Mov. Avg. (Sales)"},
        {TrendlineKind::MovingAverage{1}, "2 per. Mov. Avg. (Sales)"},
        {TrendlineKind::MovingAverage{1000}, "255 per. Mov. Avg. (Sales)"},
    };
    for (const Case& c : cases) EXPECT_EQ(trend::auto_name(c.kind, "Sales"), c.want);
}

TEST(DrawSwatch, GoldenSymbols) {
    testing::CharMeasure m;
    Ctx ctx(m);
    float y = 10;
    // One symbol of each kind, 20 apart down the page, so a single golden file covers them all.
    for (Swatch s : {Swatch::Square, Swatch::Line, Swatch::LineMarker, Swatch::Marker}) {
        draw_swatch(ctx, s, RED, 5, y);
        y += 20;
    }
    testing::expect_golden("swatches", ctx.prims);
}

}  // namespace
