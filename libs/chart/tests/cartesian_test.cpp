/*
 * Checks what cartesian draws for column, bar, line, area and combo charts, and how value_range
 * finds the extent of an axis. A test builds a Chart and its series, calls draw, and then picks
 * primitives out of the context by type and colour. draw recovers the plot box from those
 * primitives, and expected positions are computed from it together with a scale the test derives
 * or knows. Order within the primitive list matters, since bars and areas are matched to their
 * series by index.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "char_measure.h"
#include "orlith_chart/cartesian.h"
#include "select.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::TrendlineKind;
using testing::all;
using testing::CharMeasure;
using Values = std::vector<std::optional<double>>;

// Distinct colours let a test tell the shapes of one series from those of another.
constexpr Rgba RED{200, 30, 30, 255};
constexpr Rgba GREEN{30, 160, 60, 255};
constexpr Rgba BLUE{20, 40, 120, 255};
constexpr Box AREA{0, 0, 400, 300};

// The kind given here may differ from the chart's: the area tests leave it at the column default
// and still expect polygons, while the Combo test relies on it.
SeriesData series(Values values, Rgba color = RED, ChartKind kind = ChartKind::ColumnClustered) {
    SeriesData s;
    s.name = "S";
    s.values = std::move(values);
    s.color = color;
    s.kind = kind;
    return s;
}

Chart chart_of(ChartKind kind, bool labels = false) {
    Chart c;
    c.kind = kind;
    c.gridlines = true;
    c.data_labels = labels;
    return c;
}

struct Drawn {
    CharMeasure measure;
    Ctx ctx{measure};
    Box plot;
};

// The direction is derived from the kind and handed to both calls, because plot_of has to read the
// primitives the same way round as cartesian drew them.
void draw(Drawn& d, const Chart& chart, const ChartData& data, Box area = AREA) {
    const bool horizontal = chart.kind == ChartKind::BarClustered || chart.kind == ChartKind::BarStacked ||
                            chart.kind == ChartKind::BarStacked100;
    cartesian(d.ctx, chart, data, area, horizontal);
    d.plot = testing::plot_of(d.ctx.prims, horizontal);
}

ChartData data_of(std::vector<SeriesData> series) {
    ChartData data;
    data.series = std::move(series);
    return data;
}

// The canvas y of v on the plot's scale min … max.
float y_of(const Drawn& d, double v, double min, double max) {
    // Canvas y grows downwards, hence the subtraction from the bottom edge. On a scale of 0 to 4,
    // a value of 1 sits a quarter of the height above it.
    return d.plot.y + d.plot.h - static_cast<float>((v - min) / (max - min)) * d.plot.h;
}

// Alignment separates the groups of labels in the tests below: 2 finds the primary value axis, 1
// the categories and 0 the secondary axis.
std::vector<std::string> texts_of(const Drawn& d, std::uint8_t halign) {
    std::vector<std::string> out;
    for (const auto* t : all<Prim::Text>(d.ctx.prims)) {
        if (t->halign == halign) out.push_back(t->text);
    }
    return out;
}

TEST(Cartesian, NothingWithoutCategoriesOrValues) {
    Drawn d;
    // Series without values give no categories either, and then even axes and gridlines are left
    // out.
    draw(d, chart_of(ChartKind::ColumnClustered), data_of({series({}), series({})}));
    EXPECT_TRUE(d.ctx.prims.empty());
}

TEST(Cartesian, ClusteredBarsShareTheBandAsACentredBlock) {
    Drawn d;
    draw(d, chart_of(ChartKind::ColumnClustered),
         data_of({series({1.0, 2.0}, RED), series({2.0, 3.0}, GREEN), series({3.0, 1.0}, BLUE)}));
    const auto bars = all<Prim::Rect>(d.ctx.prims);
    ASSERT_EQ(bars.size(), 6u);
    const float band = d.plot.w / 2;
    for (std::size_t k = 0; k < 2; ++k) {
        // Series order: RED 0 and 1, GREEN 2 and 3, BLUE 4 and 5.
        const Prim::Rect* a = bars[k];
        const Prim::Rect* c = bars[4 + k];
        // Three bars of band / 4.5 fill two thirds of the band, which leaves a gap of one and a
        // half bars between blocks.
        for (const Prim::Rect* r : {a, bars[2 + k], c}) EXPECT_NEAR(r->w, band / 4.5f, 1e-4);
        // The middle of the block, from the left edge of the first bar to the right edge of the
        // last, must match the middle of the band.
        EXPECT_NEAR((a->x + c->x + c->w) / 2, d.plot.x + (float(k) + 0.5f) * band, 1e-4);
        EXPECT_NEAR(bars[2 + k]->x, a->x + a->w, 1e-4);
    }
}

TEST(Cartesian, StackedBarsStackUpAndDownFromZero) {
    Drawn d;
    draw(d, chart_of(ChartKind::ColumnStacked), data_of({series({5.0}), series({-3.0}), series({2.0})}));
    // The scale has to cover the stacked totals, 5 + 2 = 7 upwards and -3 downwards, not the
    // single values.
    const auto s = axis::nice_scale(-3, 7, true);
    const auto bars = all<Prim::Rect>(d.ctx.prims);
    ASSERT_EQ(bars.size(), 3u);
    // Positive and negative values pile up separately, so the 2 starts at 5 and is not lowered by
    // the -3 between them.
    const std::pair<double, double> spans[] = {{0, 5}, {-3, 0}, {5, 7}};
    for (std::size_t i = 0; i < 3; ++i) {
        // A bar's y is its top edge, which is the larger value of the span, also for the negative
        // bar.
        EXPECT_NEAR(bars[i]->y, y_of(d, spans[i].second, s.min, s.max), 1e-3) << i;
        EXPECT_NEAR(bars[i]->y + bars[i]->h, y_of(d, spans[i].first, s.min, s.max), 1e-3) << i;
    }
}

TEST(Cartesian, PercentStacksOnAFixedPercentAxis) {
    Drawn d;
    // The first category adds up to 4, so its shares are 0.25 and 0.75. The second adds up to 0
    // and has no shares to compute.
    draw(d, chart_of(ChartKind::ColumnStacked100), data_of({series({1.0, 0.0}), series({3.0, 0.0})}));
    EXPECT_EQ(texts_of(d, 2), (std::vector<std::string>{"0%", "20%", "40%", "60%", "80%", "100%"}));
    const auto bars = all<Prim::Rect>(d.ctx.prims);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_NEAR(bars[0]->y, y_of(d, 0.25, 0, 1), 1e-3);
    EXPECT_NEAR(bars[0]->h, 0.25f * d.plot.h, 1e-3);
    // The last share ends at 100%, which is the top of the plot.
    EXPECT_NEAR(bars[2]->y, d.plot.y, 1e-3);
    EXPECT_NEAR(bars[2]->h, 0.75f * d.plot.h, 1e-3);
    EXPECT_EQ(bars[1]->h, 0);  // a category of zeros
    EXPECT_EQ(bars[3]->h, 0);
}

TEST(Cartesian, AreasStackOverGapsOrDropToZero) {
    Drawn stacked;
    draw(stacked, chart_of(ChartKind::AreaStacked),
         data_of({series({1.0, std::nullopt, 3.0}, RED), series({1.0, 1.0, 1.0}, GREEN)}));
    const auto areas = all<Prim::Polygon>(stacked.ctx.prims);
    ASSERT_EQ(areas.size(), 2u);
    // The highest stack is 3 + 1 = 4 at the third category.
    const auto s = axis::nice_scale(0, 4, true);
    // The second area rests on the first, which is 0 at the gap: its middle top is at 1.
    ASSERT_EQ(areas[1]->points.size(), 6u);
    EXPECT_NEAR(areas[1]->points[1].y, y_of(stacked, 1, s.min, s.max), 1e-3);
    // Point 1 is the middle of the upper edge; the gap pulls it down to zero instead of splitting
    // the area.
    EXPECT_NEAR(areas[0]->points[1].y, y_of(stacked, 0, s.min, s.max), 1e-3);

    Drawn plain;
    draw(plain, chart_of(ChartKind::Area), data_of({series({2.0, std::nullopt, 3.0})}));
    const auto area = all<Prim::Polygon>(plain.ctx.prims);
    ASSERT_EQ(area.size(), 1u);
    // An unstacked area also falls to zero at a gap, which is the bottom of the plot because this
    // scale starts there.
    EXPECT_NEAR(area[0]->points[1].y, plain.plot.y + plain.plot.h, 1e-3);
}

TEST(Cartesian, LineAxesStartAtZeroUnlessTheRangeIsNarrow) {
    struct Case {
        ChartKind kind;
        double low;
        std::vector<std::string> labels;
    };
    // Values from 90 to 100 span little compared with their size, so a line axis may start at 90.
    // From 80 to 100 the span is wide enough to bring zero back, and columns start at zero even
    // for the narrow range because their length stands for the value.
    const Case cases[] = {
        {ChartKind::Line, 90, {"90", "92", "94", "96", "98", "100", "102"}},
        {ChartKind::ColumnClustered, 90, {"0", "20", "40", "60", "80", "100", "120"}},
        {ChartKind::Line, 80, {"0", "20", "40", "60", "80", "100", "120"}},
    };
    for (const Case& c : cases) {
        Drawn d;
        draw(d, chart_of(c.kind), data_of({series({c.low, 95.0, 100.0})}));
        EXPECT_EQ(texts_of(d, 2), c.labels) << name(c.kind) << " " << c.low;
    }
}

TEST(Cartesian, LineRunsBreakAtGapsAndNeedTwoPoints) {
    struct Case {
        ChartKind kind;
        Values values;
        std::size_t lines;
        std::size_t markers;
    };
    // In the first case the gaps leave runs of one, two and two points; the lone point gives no
    // line, so two remain. A marker needs no neighbour, so a single value still shows in the kind
    // with markers.
    const Case cases[] = {
        {ChartKind::Line, {1.0, std::nullopt, 3.0, 4.0, std::nullopt, 2.0, 1.0}, 2, 0},
        {ChartKind::Line, {1.0}, 0, 0},
        {ChartKind::LineMarkers, {1.0}, 0, 1},
        {ChartKind::LineMarkers, {1.0, 2.0, 3.0}, 1, 3},
    };
    for (const Case& c : cases) {
        Drawn d;
        draw(d, chart_of(c.kind), data_of({series(c.values, RED, c.kind)}));
        EXPECT_EQ(all<Prim::Polyline>(d.ctx.prims, RED).size(), c.lines) << c.values.size();
        EXPECT_EQ(all<Prim::Circle>(d.ctx.prims, RED).size(), c.markers) << c.values.size();
    }
    // 1,000 categories on a plot 800 wide: a band of 0.8 is too narrow for markers.
    Drawn dense;
    draw(dense, chart_of(ChartKind::LineMarkers), data_of({series(Values(1000, 1.0))}), {0, 0, 823.5f, 300});
    // Confirms the width that the band of 0.8 is based on, so a change in margins fails here and
    // not in the marker check.
    EXPECT_NEAR(dense.plot.w, 800, 1e-3);
    EXPECT_TRUE(all<Prim::Circle>(dense.ctx.prims).empty());
}

TEST(Cartesian, SingleAreaIsAStripOfSixTenthsOfTheBand) {
    Drawn d;
    draw(d, chart_of(ChartKind::Area), data_of({series({4.0})}));
    const auto area = all<Prim::Polygon>(d.ctx.prims);
    ASSERT_EQ(area.size(), 1u);
    // Two upper and two lower corners: a single point would otherwise make an area without width.
    ASSERT_EQ(area[0]->points.size(), 4u);
    EXPECT_NEAR(area[0]->points[1].x - area[0]->points[0].x, 0.6f * d.plot.w, 1e-3);
}

TEST(Cartesian, DataLabelsUpToTwoHundredCategories) {
    // Both sides of the limit are tried: 200 categories are all labelled, and one more removes
    // every label.
    for (std::size_t n : {200u, 201u}) {
        Drawn d;
        draw(d, chart_of(ChartKind::Line, true), data_of({series(Values(n, 7.0))}), {0, 0, 2000, 300});
        std::size_t labels = 0;
        // The vertical alignment keeps an axis label that also reads "7" out of the count.
        for (const auto* t : all<Prim::Text>(d.ctx.prims)) labels += t->text == "7" && t->valign == 2;
        EXPECT_EQ(labels, n == 200 ? n : 0u) << n;
    }
}

TEST(Cartesian, StackedLabelsContrastWithTheirBar) {
    struct Case {
        Rgba fill;
        Rgba text;
    };
    // A dark fill must get white text and a light one dark grey text.
    for (Case c : {Case{{0, 0, 139, 255}, {255, 255, 255, 255}}, Case{{255, 255, 153, 255}, {38, 38, 38, 255}}}) {
        Drawn d;
        draw(d, chart_of(ChartKind::ColumnStacked, true), data_of({series({5.0}, c.fill)}));
        const auto label = all<Prim::Text>(d.ctx.prims, c.text);
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(label[0]->text, "5");
        const auto bar = all<Prim::Rect>(d.ctx.prims).at(0);
        // Labels of stacked bars sit in the middle of their own segment, where the next segment
        // cannot cover them.
        EXPECT_NEAR(label[0]->y, bar->y + bar->h / 2, 1e-3);
        EXPECT_NEAR(label[0]->x, bar->x + bar->w / 2, 1e-3);
    }
}

TEST(Cartesian, ForecastTrendlineAddsUnlabelledSlots) {
    SeriesData s = series({1.0, 3.0, 2.0, 4.0, 3.0, 5.0, 4.0, 6.0, 5.0, 7.0}, RED, ChartKind::Line);
    TrendlineData t;
    t.kind = TrendlineKind::Linear{};
    // The forecast reaches 2.5 categories past the data, which takes three whole extra slots: 10 +
    // 3 = 13 bands.
    t.forward = 2.5;
    t.color = GREEN;
    s.trendlines = {t};
    Drawn d;
    draw(d, chart_of(ChartKind::Line), data_of({s}));
    const float band = d.plot.w / 13;
    const auto line = all<Prim::Polyline>(d.ctx.prims, RED);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0]->points.front().x, d.plot.x + 0.5f * band, 1e-3);
    // The three added slots take up width but carry no category label.
    EXPECT_EQ(texts_of(d, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // The fitted line runs from the first category to 2.5 categories past the last.
    const auto trend = all<Prim::Polyline>(d.ctx.prims, GREEN);
    ASSERT_EQ(trend.size(), 1u);
    EXPECT_NEAR(trend[0]->points.front().x, d.plot.x + 0.5f * band, 1e-3);
    // The last category is centred at 9.5 bands, and 9.5 + 2.5 = 12.
    EXPECT_NEAR(trend[0]->points.back().x, d.plot.x + 12.0f * band, 1e-3);
}

TEST(Cartesian, SecondaryAxisOnlyBesideAPrimarySeries) {
    // The ranges are far apart, so on a shared axis the line would lie almost flat along the
    // bottom.
    SeriesData column = series({10.0, 20.0}, RED, ChartKind::ColumnClustered);
    SeriesData line = series({0.5, 0.25}, GREEN, ChartKind::Line);
    line.secondary = true;
    line.number_format = "0%";
    Drawn both;
    draw(both, chart_of(ChartKind::Combo), data_of({column, line}));
    // The secondary labels use the number format of the line, and its peak of 0.5 gives an axis up
    // to 0.6.
    EXPECT_EQ(texts_of(both, 0), (std::vector<std::string>{"0%", "10%", "20%", "30%", "40%", "50%", "60%"}));
    // The line's last point sits at 25% of the secondary axis.
    const auto run = all<Prim::Polyline>(both.ctx.prims, GREEN);
    ASSERT_EQ(run.size(), 1u);
    EXPECT_NEAR(run[0]->points.back().y, y_of(both, 0.25, 0, 0.6), 1e-3);

    // With no primary series left to stand beside, both series move to the primary axis and the
    // other side stays empty.
    column.secondary = true;
    Drawn all_secondary;
    draw(all_secondary, chart_of(ChartKind::Combo), data_of({column, line}));
    EXPECT_TRUE(texts_of(all_secondary, 0).empty());
    EXPECT_EQ(texts_of(all_secondary, 2), (std::vector<std::string>{"0", "5", "10", "15", "20", "25"}));
}

TEST(Cartesian, HorizontalBarsRunUpwardsWithLabelsOutside) {
    Drawn d;
    draw(d, chart_of(ChartKind::BarClustered, true), data_of({series({4.0, -2.0})}));
    const auto bars = all<Prim::Rect>(d.ctx.prims);
    ASSERT_EQ(bars.size(), 2u);
    // A larger canvas y is lower down, so the first category is nearest the bottom.
    EXPECT_GT(bars[0]->y, bars[1]->y);  // category 0 at the bottom
    const Prim::Text* negative = nullptr;
    const Prim::Text* positive = nullptr;
    // The last match wins, so a data label replaces an axis label with the same text that was
    // drawn before it.
    for (const auto* t : all<Prim::Text>(d.ctx.prims)) {
        if (t->text == "-2") negative = t;
        if (t->text == "4") positive = t;
    }
    ASSERT_TRUE(negative && positive);
    // The label of a negative bar is right-aligned 3 to the left of the bar's end, and a positive
    // one is left-aligned 3 to the right, so neither overlaps its bar.
    EXPECT_EQ(negative->halign, 2);
    EXPECT_EQ(negative->valign, 1);
    EXPECT_NEAR(negative->x, bars[1]->x - 3, 1e-3);
    EXPECT_EQ(positive->halign, 0);
    EXPECT_EQ(positive->valign, 1);
    EXPECT_NEAR(positive->x, bars[0]->x + bars[0]->w + 3, 1e-3);
    EXPECT_NEAR(positive->y, bars[0]->y + bars[0]->h / 2, 1e-3);
}

TEST(ValueRange, LinesGiveTopsOnly) {
    // The flag in each entry assigns it to the primary or secondary axis, and value_range is asked
    // for one axis at a time. The spans include a missing one, a reversed one and one with NaN.
    const std::vector<SeriesPoints> points = {
        {Fam::Line, false, {Span{-5, 2}, std::nullopt, Span{-5, 4}}},
        {Fam::Bar, true, {Span{0, -1}}},
        {Fam::StackedArea, false, {Span{3, NAN}, Span{6, 7}}},
    };
    // The line counts with its tops 2 and 4 and not with -5, the area reaches 7, and NaN does not
    // spread into the result.
    EXPECT_EQ(value_range(points, false), (std::pair{2.0, 7.0}));
    // Bars count with both ends, and the reversed span from 0 to -1 still comes out in ascending
    // order.
    EXPECT_EQ(value_range(points, true), (std::pair{-1.0, 0.0}));
    // No points at all must give 0 to 0, not infinite limits left over from a search.
    EXPECT_EQ(value_range(std::span(points).first(0), false), (std::pair{0.0, 0.0}));
}

}  // namespace
