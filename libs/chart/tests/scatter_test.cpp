/*
 * Draws scatter and bubble charts into a 400 × 300 frame and checks the primitives that scatter()
 * leaves in the context. Series go in through draw(), which also recovers the plot rectangle from
 * the gridlines, so positions can be compared with the scale the chart really used. The checks
 * then pick primitives by type and colour: RED marks the series itself, GREEN its trendline.
 * Anything that reads Drawn::plot, such as x_ticks(), needs draw() to have run first.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "char_measure.h"
#include "orlith_chart/scatter.h"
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

constexpr Rgba RED{200, 30, 30, 255};
constexpr Rgba GREEN{30, 160, 60, 255};

// Leaving xs out means the series has no x values at all, which is different from passing an empty
// list: with an empty list no value has an x.
SeriesData series(Values values, std::optional<Values> xs = std::nullopt) {
    SeriesData s;
    s.name = "S";
    s.values = std::move(values);
    s.x_values = std::move(xs);
    s.color = RED;
    s.kind = ChartKind::Scatter;
    return s;
}

Values ramp(std::size_t n) {
    Values out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(double(i));
    return out;
}

struct Drawn {
    CharMeasure measure;
    // Built from measure, so it has to stay declared after it: members are constructed in
    // declaration order.
    Ctx ctx{measure};
    Box plot;
};

// Gridlines must stay on, because plot_of() takes the rectangle from the first and last of them.
// When nothing is drawn, plot is an empty box.
void draw(Drawn& d, ChartKind kind, const std::vector<SeriesData>& series, bool labels = false) {
    Chart chart;
    chart.kind = kind;
    chart.gridlines = true;
    chart.data_labels = labels;
    scatter(d.ctx, chart, series, {0, 0, 400, 300});
    d.plot = testing::plot_of(d.ctx.prims);
}

// The value labels along the x axis, as numbers.
std::vector<double> x_ticks(const Drawn& d) {
    std::vector<double> out;
    for (const auto* t : all<Prim::Text>(d.ctx.prims)) {
        // y grows downwards, so a text below the plot's bottom edge belongs to the x axis.
        // std::stod throws on text that doesn't start with a number, so this suits numeric axes
        // only.
        if (t->valign == 0 && t->y > d.plot.y + d.plot.h) out.push_back(std::stod(t->text));
    }
    return out;
}

TEST(Scatter, PointsTakeXValuesOrTheirPosition) {
    Drawn counted;
    // A series without a defined point leaves the axes alone.
    draw(counted, ChartKind::Scatter, {series({5.0, 6.0, 7.0}), series({std::nullopt}, Values{})});
    const auto marks = all<Prim::Circle>(counted.ctx.prims, RED);
    ASSERT_EQ(marks.size(), 3u);
    // x = 1, 2, 3 on a scale of 0 … 3.5 (step 0.5).
    for (std::size_t k = 0; k < 3; ++k) {
        // The first point has x = 1 and so lies 1 / 3.5, about 0.286 of the plot width, from the
        // left edge.
        EXPECT_NEAR(marks[k]->cx, counted.plot.x + float(k + 1) / 3.5f * counted.plot.w, 1e-3) << k;
    }

    Drawn short_x;
    // Four values meet three x values, the second of them missing. Only (10, 5) and (30, 7) are
    // complete pairs, hence two marks.
    draw(short_x, ChartKind::Scatter, {series({5.0, 6.0, 7.0, 8.0}, Values{10.0, std::nullopt, 30.0})});
    EXPECT_EQ(all<Prim::Circle>(short_x.ctx.prims, RED).size(), 2u);
}

TEST(Scatter, NothingWithoutADefinedPoint) {
    Drawn d;
    // The first value has an x but no y, the second a y but no x, so no pair is complete and not
    // even the axes are drawn.
    draw(d, ChartKind::Scatter, {series({std::nullopt, 2.0}, Values{1.0})});
    EXPECT_TRUE(d.ctx.prims.empty());
}

TEST(Scatter, TrendlineForecastsWidenTheXAxis) {
    struct Case {
        TrendlineKind kind;
        double top;  // 0 … 10 alone rounds up to 12
    };
    for (const Case& c : {Case{TrendlineKind::Linear{}, 16}, Case{TrendlineKind::MovingAverage{2}, 12}}) {
        SeriesData s = series({1.0, 3.0, 2.0, 5.0}, Values{0.0, 4.0, 7.0, 10.0});
        TrendlineData t;
        t.kind = c.kind;
        // The data ends at x = 10. A linear trend runs on to 10 + 5 = 15, which takes the axis to
        // 16, while a moving average adds no forecast and leaves it at 12.
        t.forward = 5;
        t.color = GREEN;
        s.trendlines = {t};
        Drawn d;
        draw(d, ChartKind::Scatter, {s});
        const auto ticks = x_ticks(d);
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.back(), c.top) << c.kind.index();
        EXPECT_FALSE(all<Prim::Polyline>(d.ctx.prims, GREEN).empty());
    }
}

TEST(Scatter, BubbleRadiiFollowTheirSizes) {
    const Values ys = {1.0, 2.0, 3.0, 4.0, 5.0};
    Drawn unsized;
    draw(unsized, ChartKind::Bubble, {series(ys)});
    // No colour filter here: the fill has the series' red but alpha 192, so it would not equal
    // RED.
    const auto even = all<Prim::Circle>(unsized.ctx.prims);
    ASSERT_EQ(even.size(), 5u);
    for (const auto* c : even) {
        EXPECT_NEAR(c->r, 0.12f * std::min(unsized.plot.w, unsized.plot.h), 1e-3);
        EXPECT_EQ(c->fill, (Rgba{200, 30, 30, 192}));
        EXPECT_EQ(c->stroke, (Stroke{{255, 255, 255, 255}, 0.75f}));
    }

    SeriesData sized = series(ys);
    // Zero, negative and missing sizes draw no bubble, which leaves the first and the fourth.
    // Scaled by area, the first would have a thousandth of the full radius, far below one unit, so
    // the expected 1 is a lower limit.
    sized.bubble_sizes = Values{4e-6, 0.0, -1.0, 4.0, std::nullopt};
    Drawn d;
    draw(d, ChartKind::Bubble, {sized});
    const auto drawn = all<Prim::Circle>(d.ctx.prims);
    ASSERT_EQ(drawn.size(), 2u);
    const float full = 0.12f * std::min(d.plot.w, d.plot.h);
    EXPECT_NEAR(drawn[0]->r, full, 1e-3);  // the largest first
    EXPECT_NEAR(drawn[1]->r, 1, 1e-6);     // a millionth of the largest
    // The tiny bubble belongs to x = 1 and the large one to x = 4, so the drawing order follows
    // size and not the order of the data.
    EXPECT_LT(drawn[1]->cx, drawn[0]->cx);
}

TEST(Scatter, LongLinesDropTheirMarkers) {
    // 500 points is the last count that keeps its markers; at 501 only the line remains.
    for (std::size_t n : {500u, 501u}) {
        Drawn d;
        draw(d, ChartKind::ScatterLines, {series(ramp(n), ramp(n))});
        EXPECT_EQ(all<Prim::Polyline>(d.ctx.prims, RED).size(), 1u) << n;
        EXPECT_EQ(all<Prim::Circle>(d.ctx.prims, RED).empty(), n == 501) << n;
    }
}

// Long runs at x = 1, 2, 3, … are decimated from their values; the same points given as x values
// take the general path, and the two must draw alike: ties of canvas y among near-equal values, plateaus,
// runs either side of the decimation limit, gaps, smoothing, and values that are not finite.
TEST(Scatter, LongLinesAtTheirPositionsDrawAsWithXValues) {
    // A fixed seed makes each run test the same values. The unsigned product wraps modulo 2^64,
    // and the top 31 bits divided by 2^31 give a number from 0 up to but not including 1.
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return double(seed >> 33) / double(1u << 31);
    };
    std::vector<Values> cases;
    Values mixed;
    for (const std::size_t run : {2500, 1999, 2001, 30000, 3}) {
        for (std::size_t i = 0; i < run; ++i) {
            const double r = next();
            // About a fifth of the values are exactly 7, and another fifth differ from 7 by less
            // than 1e-13, so they are distinct as doubles yet nearly equal on the canvas. The rest
            // follow a noisy sine.
            mixed.push_back(r < 0.2 ? 7.0 : r < 0.4 ? 7.0 + r * 1e-13 : 100.0 * std::sin(double(i) * 0.01) + 20 * r);
        }
        mixed.push_back(std::nullopt);
    }
    cases.push_back(mixed);
    Values flat(5000, -2.5);
    cases.push_back(flat);
    Values odd = ramp(4000);
    // NaN and infinity are present values, unlike std::nullopt, so they test another path than the
    // gaps in mixed.
    odd[1200] = std::nan("");
    odd[3100] = INFINITY;
    cases.push_back(odd);
    for (const bool smooth : {false, true}) {
        for (const Values& values : cases) {
            Values xs;
            // A missing value still uses up its position, so x is k + 1 across the gaps too.
            for (std::size_t k = 0; k < values.size(); ++k) xs.push_back(double(k + 1));
            SeriesData at_positions = series(values);
            SeriesData with_xs = series(values, xs);
            at_positions.smooth = with_xs.smooth = smooth;
            Drawn a;
            Drawn b;
            draw(a, ChartKind::ScatterLines, {at_positions});
            draw(b, ChartKind::ScatterLines, {with_xs});
            // Without this, two charts that both drew no line could compare equal and pass.
            ASSERT_FALSE(all<Prim::Polyline>(a.ctx.prims, RED).empty());
            EXPECT_TRUE(a.ctx.prims == b.ctx.prims) << "smooth " << smooth << ", " << values.size() << " values";
        }
    }
}

TEST(Scatter, LabelsSixAboveEachPointUpToTwoHundred) {
    for (std::size_t n : {200u, 201u}) {
        Values ys(n, 4.0);
        Drawn d;
        draw(d, ChartKind::Scatter, {series(ys)}, true);
        std::vector<const Prim::Text*> labels;
        for (const auto* t : all<Prim::Text>(d.ctx.prims)) {
            // Tick labels may also read "4", so the vertical alignment is needed to tell the point
            // labels from those under the x axis, which have valign 0.
            if (t->text == "4" && t->valign == 2) labels.push_back(t);
        }
        // At 201 points all the labels go, not just the ones past the limit.
        ASSERT_EQ(labels.size(), n == 200 ? n : 0u) << n;
        if (n == 200) {
            const auto marks = all<Prim::Circle>(d.ctx.prims, RED);
            EXPECT_NEAR(labels[0]->y, marks[0]->cy - 6, 1e-4);
            EXPECT_NEAR(labels[0]->x, marks[0]->cx, 1e-4);
        }
    }
}

}  // namespace
