/*
 * Draws stock charts and checks which marks appear and where. The number of series decides their
 * roles: one is close, two are high and low, three add the close, and four are open, high, low and
 * close. Constructing a Drawn does all the drawing, then reads the plot rectangle and the value
 * scale back from the primitives, so a test only counts marks or maps values to canvas positions.
 */
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "char_measure.h"
#include "orlith_chart/category_plots.h"
#include "select.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using testing::all;
using testing::CharMeasure;
using Values = std::vector<std::optional<double>>;

constexpr Rgba INK{0x40, 0x40, 0x40, 255};
constexpr Rgba WHITE{255, 255, 255, 255};

// Names run S1, S2 and so on, since the size is read before the push. The series colour differs
// from INK, so a search for INK finds the chart's own lines, ticks and dots.
ChartData data_of(std::vector<Values> series) {
    ChartData d;
    for (Values& v : series) {
        SeriesData s;
        s.name = "S" + std::to_string(d.series.size() + 1);
        s.values = std::move(v);
        s.color = {40, 80, 200, 255};
        d.series.push_back(std::move(s));
    }
    return d;
}

struct Drawn {
    CharMeasure measure;
    Ctx ctx{measure};
    Box plot;
    double lo = 0, hi = 0;  // the value scale, read from the lowest and highest tick labels

    explicit Drawn(const ChartData& data, float width = 400) {
        stock(ctx, true, data, {0, 0, width, 300});
        // The plot has to be known before the scale is read, because tick_span() accepts only
        // labels to the left of it.
        plot = testing::plot_of(ctx.prims);
        std::tie(lo, hi) = testing::tick_span(ctx.prims, plot);
    }
    // Maps lo to the bottom edge and hi to the top. It needs lo and hi to differ, so it is of use
    // only after a chart with tick labels was drawn.
    float y(double v) const { return plot.y + plot.h - static_cast<float>((v - lo) / (hi - lo)) * plot.h; }
    std::size_t count(bool want_tick) const {
        std::size_t n = 0;
        for (const auto* l : all<Prim::Polyline>(ctx.prims, INK)) {
            // Close ticks are horizontal and high-low lines vertical, so equal end heights tell
            // them apart. A category whose high equals its low would count as a tick; the data
            // here has none.
            const bool tick = l->points.front().y == l->points.back().y;
            n += tick == want_tick;
        }
        return n;
    }
    std::size_t lines() const { return count(false); }
    std::size_t ticks() const { return count(true); }
};

TEST(Stock, RolesFollowTheSeriesCount) {
    struct Case {
        const char* what;
        std::vector<Values> series;
        std::size_t lines, ticks, bodies, dots;
    };
    // In the case with a missing close, the first category gives a line and a body, the second
    // only a line: two lines, one body. Without a low there is no line, but open and close are
    // enough for the body.
    const Case cases[] = {
        {"close only", {{10.0, std::nullopt, 12.0}}, 0, 0, 0, 2},
        {"high and low", {{14.0, 15.0}, {9.0, 10.0}}, 2, 0, 0, 0},
        {"high, low and close", {{14.0, 15.0}, {9.0, 10.0}, {12.0, std::nullopt}}, 2, 1, 0, 0},
        {"a missing close draws the line only",
         {{10.0, 10.0}, {14.0, 15.0}, {9.0, 10.0}, {12.0, std::nullopt}}, 2, 0, 1, 0},
        {"a missing low drops the line", {{10.0}, {14.0}, {std::nullopt}, {12.0}}, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const Drawn d(data_of(c.series));
        EXPECT_EQ(d.lines(), c.lines) << c.what;
        EXPECT_EQ(d.ticks(), c.ticks) << c.what;
        EXPECT_EQ(all<Prim::Rect>(d.ctx.prims).size(), c.bodies) << c.what;
        EXPECT_EQ(all<Prim::Circle>(d.ctx.prims, INK).size(), c.dots) << c.what;
    }
}

TEST(Stock, BodiesAreWhiteWhenRisingAndInkWhenFalling) {
    struct Case {
        double open, close;
        Rgba fill;
        double top, bottom;
    };
    // Equal open and close count as rising, so the body is white. Its height would be 0 and is
    // raised to 0.75.
    for (const Case& c : {Case{10, 12, WHITE, 12, 10}, Case{12, 10, INK, 12, 10}, Case{11, 11, WHITE, 11, 11}}) {
        const Drawn d(data_of({{c.open}, {14.0}, {8.0}, {c.close}}));
        const auto bodies = all<Prim::Rect>(d.ctx.prims);
        ASSERT_EQ(bodies.size(), 1u) << c.open;
        EXPECT_EQ(bodies[0]->fill, c.fill) << c.open;
        EXPECT_EQ(bodies[0]->stroke, (Stroke{INK, 1.0f})) << c.open;
        EXPECT_NEAR(bodies[0]->y, d.y(c.top), 1e-3) << c.open;
        EXPECT_NEAR(bodies[0]->h, std::max(d.y(c.bottom) - d.y(c.top), 0.75f), 1e-3) << c.open;
        // With a single category the slot is the whole plot width, and the body takes half of it.
        EXPECT_NEAR(bodies[0]->w, 0.5f * d.plot.w, 1e-3) << c.open;
    }
}

TEST(Stock, AFifthSeriesOnlyWidensTheScale) {
    const Drawn four(data_of({{10.0}, {14.0}, {8.0}, {12.0}}));
    // The 1000 raises the top of the scale, yet the line and the body stay as with four series and
    // no dot is added.
    const Drawn five(data_of({{10.0}, {14.0}, {8.0}, {12.0}, {1000.0}}));
    EXPECT_GE(five.hi, 1000);
    EXPECT_LT(four.hi, 1000);
    EXPECT_EQ(five.lines(), 1u);
    EXPECT_EQ(all<Prim::Rect>(five.ctx.prims).size(), 1u);
    EXPECT_TRUE(all<Prim::Circle>(five.ctx.prims).empty());
}

TEST(Stock, AtMost20000Categories) {
    // Each category has a high of 15 and a low of 5, hence one line per category drawn; the last
    // five are left out.
    const Drawn d(data_of({Values(20'005, 15.0), Values(20'005, 5.0)}), 4000);
    EXPECT_EQ(d.lines(), 20'000u);
}

TEST(Stock, NothingWithoutADefinedValue) {
    // One chart has no series, the other a series of missing values only. Neither draws even a
    // frame, so plot stays empty and the scale (0, 0).
    for (const ChartData& data : {ChartData{}, data_of({{std::nullopt, std::nullopt}})}) {
        const Drawn d(data);
        EXPECT_TRUE(d.ctx.prims.empty());
    }
}

}  // namespace
