/*
 * Checks the drawing of line charts from points to primitives: thinning dense lines, splitting
 * them at gaps, smoothing, markers, and trendlines with their labels. The trendline tests go
 * through UNIT and PX, which take data values to the unit square and on to pixels, so expected
 * positions can be worked out by hand. draw_trendlines puts its lines in the context and its label
 * texts in a list that the caller owns, and draw_trend_labels draws that list afterwards. A golden
 * file covers the two steps together.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golden.h"
#include "orlith_chart/lines.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using orlith_model::features::LineDash;
using orlith_model::features::TrendlineKind;
using testing::CharMeasure;

// Picks the primitives of one type in drawing order. The pointers lead into ctx.prims and hold
// only until more is drawn.
template <typename T>
std::vector<const T*> all(const Ctx& ctx) {
    std::vector<const T*> out;
    for (const Prim& p : ctx.prims) {
        if (const auto* t = std::get_if<T>(&p)) out.push_back(t);
    }
    return out;
}

TEST(Decimate, KeepsEachColumnsExtremesInOrder) {
    // All ten points lie between x = 0 and 0.9, in one pixel column, but ten is below the limit of
    // 2,000 and the list comes back unchanged.
    std::vector<Point> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({float(i) * 0.1f, float(i)});
    EXPECT_EQ(decimate(ten, 2000), ten);

    std::vector<Point> rising;
    std::vector<Point> ends;
    // 10,000 points over 100 columns. Within a column y only rises, so its first point is also the
    // lowest and its last the highest, and two points per column remain.
    for (int column = 0; column < 100; ++column) {
        for (int i = 0; i < 100; ++i) rising.push_back({float(column) + float(i) / 100.0f, float(i)});
        ends.push_back(rising[rising.size() - 100]);
        ends.push_back(rising.back());
    }
    EXPECT_EQ(decimate(rising, 2000), ends);

    // 10.2, 10.7 and 10.9 share a column; the lowest and highest of it are kept once each.
    const std::vector<Point> shared = {{10.2f, 5}, {10.7f, 1}, {10.9f, 9}, {11.0f, 3}, {11.5f, 3}};
    EXPECT_EQ(decimate(shared, 2), (std::vector<Point>{{10.2f, 5}, {10.7f, 1}, {10.9f, 9}, {11.0f, 3}, {11.5f, 3}}));
    // With all heights equal there are no separate extremes, so just the first and last point of
    // the column stay.
    const std::vector<Point> flat = {{10.2f, 5}, {10.4f, 5}, {10.6f, 5}, {10.8f, 5}};
    EXPECT_EQ(decimate(flat, 1), (std::vector<Point>{{10.2f, 5}, {10.8f, 5}}));
    // Columns below zero, and past 2^24 where a column is one whole number and column + 1 rounds back to it.
    const std::vector<Point> edges = {{-0.9f, 5},        {-0.7f, 7},        {-0.5f, 1},       {-0.3f, 6},
                                      {-0.1f, 3},        {16777216.0f, 5},  {16777216.0f, 1}, {16777216.0f, 7},
                                      {16777216.0f, 9},  {16777216.0f, 3},  {16777218.0f, 2}};
    // A column keeps up to four points: first, lowest, highest and last, in their original order.
    // Left of zero, (-0.3, 6) is none of these and goes; in the column at 2^24 it is the point
    // with y = 7.
    EXPECT_EQ(decimate(edges, 4), (std::vector<Point>{{-0.9f, 5},
                                                       {-0.7f, 7},
                                                       {-0.5f, 1},
                                                       {-0.1f, 3},
                                                       {16777216.0f, 5},
                                                       {16777216.0f, 1},
                                                       {16777216.0f, 9},
                                                       {16777216.0f, 3},
                                                       {16777218.0f, 2}}));

    // Thinned past 4 × limit, still ending with the last kept point.
    std::vector<Point> many;
    // Each point has a column of its own, so keeping extremes removes nothing. 1,000 is more than
    // 4 × 10, and a second thinning brings the list down to at most 2 × 10 points and the last
    // one.
    for (int i = 0; i < 1000; ++i) many.push_back({float(i), float(i % 7)});
    const auto thinned = decimate(many, 10);
    EXPECT_LE(thinned.size(), 21u);
    EXPECT_EQ(thinned.front(), many.front());
    EXPECT_EQ(thinned.back(), many.back());
}

TEST(DrawRuns, GapsSplitRunsAndSmoothingStaysInside) {
    CharMeasure measure;
    const Rgba red{255, 0, 0, 255};
    const std::optional<Point> gap;
    const std::vector<std::optional<Point>> split = {Point{0, 0}, Point{1, 1}, gap, Point{2, 2}, Point{3, 3},
                                                     Point{4, 4}};
    Ctx ctx(measure);
    // Without a plot box the runs are drawn as straight lines through exactly the given points.
    draw_runs(ctx, split, red, std::nullopt, 2);
    const auto lines = all<Prim::Polyline>(ctx);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points, (std::vector<Point>{{0, 0}, {1, 1}}));
    EXPECT_EQ(lines[1]->points, (std::vector<Point>{{2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(lines[1]->width, 2);
    EXPECT_FALSE(lines[1]->dashed);

    Ctx lonely(measure);
    // A single point between gaps makes no line, so nothing is drawn.
    draw_runs(lonely, std::vector<std::optional<Point>>{Point{0, 0}, gap, Point{1, 1}}, red, std::nullopt, 1);
    EXPECT_TRUE(lonely.prims.empty());

    // Three points: two segments of 100 samples and the last point.
    const Box plot{0, 10, 100, 90};
    // Passing a plot box is what turns smoothing on; the box also limits the curve.
    Ctx three(measure);
    draw_runs(three, std::vector<std::optional<Point>>{Point{0, 50}, Point{50, 10}, Point{100, 50}}, red, plot, 1);
    ASSERT_EQ(all<Prim::Polyline>(three).size(), 1u);
    EXPECT_EQ(all<Prim::Polyline>(three)[0]->points.size(), 201u);

    // A plateau on the plot's top edge: the spline overshoots it and is flattened on it.
    Ctx smooth(measure);
    draw_runs(smooth, std::vector<std::optional<Point>>{Point{0, 50}, Point{40, 10}, Point{60, 10}, Point{100, 50}},
              red, plot, 1);
    const auto curve = all<Prim::Polyline>(smooth);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0]->points.size(), 301u);
    int on_edge = 0;
    // Each sample must lie within the box, x 0 to 100 and y 10 to 10 + 90. Points on the top edge
    // have y exactly 10.
    for (const Point& p : curve[0]->points) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 10 && p.y <= 100) << p.x << "," << p.y;
        on_edge += p.y == 10;
    }
    EXPECT_GT(on_edge, 1);
}

TEST(DrawMarkers, OneCirclePerCellUpToTheCap) {
    CharMeasure measure;
    const Rgba blue{0, 0, 255, 255};
    Ctx ctx(measure);
    // The centres are 0.9 apart in x and in y and share a cell, so only the first is drawn, at its
    // own position and not at the cell's.
    draw_markers(ctx, std::vector<Point>{{10.2f, 10.2f}, {11.1f, 11.1f}}, blue);
    const auto circles = all<Prim::Circle>(ctx);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(*circles[0], (Prim::Circle{Stroke{{255, 255, 255, 255}, 0.75f}, 10.2f, 10.2f, 3.5f, blue}));

    std::vector<Point> spread;
    // A grid of 200 × 100 points, 2 apart: 20,000 markers are asked for and the list stops at
    // 5,000.
    for (int i = 0; i < 20000; ++i) spread.push_back({float(i % 200) * 2, float(i / 200) * 2});
    spread.push_back({std::nanf(""), 1e30f});  // past the cap anyway; its cell must not be undefined
    Ctx many(measure);
    draw_markers(many, spread, blue);
    EXPECT_EQ(many.prims.size(), 5000u);
}

// The unit square maps to a 100 × 100 plot at (0, 0); data x 0…20, y 0…20.
const ToUnit UNIT = [](double x, double y) { return std::pair{x / 20.0, y / 20.0}; };
// Turns v upside down, as pixel y grows downwards. Data (3, 2) becomes (0.15, 0.1) in the unit
// square and the pixel (15, 90).
const ToPx PX = [](double u, double v) { return Point{float(u * 100), float(100 - v * 100)}; };

TrendlineData trendline(TrendlineKind kind) {
    TrendlineData t;
    t.kind = kind;
    t.color = {0, 128, 0, 255};
    return t;
}

// Points with y = x, both ends included, which a linear fit meets exactly.
std::vector<trend::XY> straight(int from, int to) {
    std::vector<trend::XY> out;
    for (int x = from; x <= to; ++x) out.emplace_back(x, x);
    return out;
}

TEST(DrawTrendlines, ExtentClippingAndLabels) {
    CharMeasure measure;
    std::vector<std::string> labels;

    Ctx forward(measure);
    auto linear = trendline(TrendlineKind::Linear{});
    linear.forward = 2;
    linear.display_equation = true;
    linear.display_r_squared = true;
    draw_trendlines(forward, std::vector{linear}, straight(1, 10), UNIT, PX, labels);
    auto lines = all<Prim::Polyline>(forward);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0]->points.front().x, 5);   // x = 1
    EXPECT_FLOAT_EQ(lines[0]->points.back().x, 60);   // x = 12
    EXPECT_TRUE(lines[0]->dashed);
    EXPECT_EQ(lines[0]->width, 1.5f);
    // The equation comes first, then R².
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_TRUE(labels[0].starts_with("y = x")) << labels[0];  // the constant may be rounding noise
    EXPECT_EQ(labels[1], "R² = 1");

    // Up out of the top, then back in: two pieces.
    Ctx out_and_back(measure);
    auto poly = trendline(TrendlineKind::Polynomial{2});
    poly.dash = LineDash::Solid;
    std::vector<trend::XY> valley;
    // The height is 28 at both ends and -2 at x = 10, so the curve is outside 0 to 20 at the ends
    // and again in the middle. What remains is a falling and a rising arm.
    for (int x = 0; x <= 20; ++x) valley.emplace_back(x, 0.3 * (x - 10) * (x - 10) - 2);
    draw_trendlines(out_and_back, std::vector{poly}, valley, UNIT, PX, labels);
    lines = all<Prim::Polyline>(out_and_back);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0]->dashed);

    // A logarithmic curve reaching back past x = 0 starts at its first positive sample.
    Ctx backward(measure);
    auto log = trendline(TrendlineKind::Logarithmic{});
    log.backward = 5;
    std::vector<trend::XY> logs;
    for (int x = 1; x <= 19; ++x) logs.emplace_back(x, 12 + 3 * std::log(double(x)));
    draw_trendlines(backward, std::vector{log}, logs, UNIT, PX, labels);
    lines = all<Prim::Polyline>(backward);
    ASSERT_EQ(lines.size(), 1u);
    // The sample at x = 0.025 maps to pixel 0.125, and its height of about 0.93 is still inside
    // the plot.
    EXPECT_GT(lines[0]->points.front().x, 0);
    EXPECT_LT(lines[0]->points.front().x, 0.6);  // the first sample past x = 0, at 0.025

    // No fit: neither line nor labels. A moving average never labels.
    Ctx nothing(measure);
    // Drops the labels of the first call, so the check for an empty list covers this call alone.
    labels.clear();
    auto sparse = trendline(TrendlineKind::Polynomial{2});
    sparse.display_equation = sparse.display_r_squared = true;
    auto average = trendline(TrendlineKind::MovingAverage{3});
    average.display_equation = true;
    // Two points are too few both for a curve with three coefficients and for an average over
    // three.
    draw_trendlines(nothing, std::vector{sparse, average}, straight(1, 2), UNIT, PX, labels);
    EXPECT_TRUE(nothing.prims.empty());
    EXPECT_TRUE(labels.empty());
    Ctx moving(measure);
    draw_trendlines(moving, std::vector{average}, straight(1, 5), UNIT, PX, labels);
    lines = all<Prim::Polyline>(moving);
    ASSERT_EQ(lines.size(), 1u);
    // The first average exists at the third point: (1 + 2 + 3) / 3 = 2 at x = 3, which is pixel
    // (15, 90). Five points therefore give three.
    EXPECT_EQ(lines[0]->points, (std::vector<Point>{{15, 90}, {20, 85}, {25, 80}}));
}

TEST(DrawTrendlines, WidthsAndTheSixteenthLine) {
    CharMeasure measure;
    std::vector<std::string> labels;
    // A missing or NaN width takes the default of 1.5. Others are held between 0.25 and 12, so
    // zero and negative widths still give a thin line.
    const std::vector<std::pair<std::optional<float>, float>> widths = {
        {std::nullopt, 1.5f}, {std::nanf(""), 1.5f}, {0.0f, 0.25f}, {-1.0f, 0.25f}, {40.0f, 12.0f}, {3.0f, 3.0f}};
    std::vector<TrendlineData> set;
    for (const auto& [given, drawn] : widths) {
        set.push_back(trendline(TrendlineKind::Linear{}));
        set.back().width = given;
    }
    Ctx ctx(measure);
    draw_trendlines(ctx, set, straight(1, 10), UNIT, PX, labels);
    const auto lines = all<Prim::Polyline>(ctx);
    ASSERT_EQ(lines.size(), widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_EQ(lines[i]->width, widths[i].second) << i;

    Ctx many(measure);
    // Seventeen are given and sixteen drawn; the rest are left out without an error.
    draw_trendlines(many, std::vector<TrendlineData>(17, trendline(TrendlineKind::Linear{})), straight(1, 10), UNIT,
                    PX, labels);
    EXPECT_EQ(many.prims.size(), 16u);
}

TEST(DrawTrendLabels, StackAtTheTopRightWhileTheyFit) {
    CharMeasure measure;
    std::vector<std::string> labels;
    // More labels than the box can hold. Rows are 11.7 apart from 4 below the top: sixteen end at
    // 4 + 187.2 = 191.2, and a seventeenth would end at 202.9, past the height of 200.
    for (int i = 0; i < 30; ++i) labels.push_back("R² = 0." + std::to_string(i));
    Ctx ctx(measure);
    draw_trend_labels(ctx, Box{10, 20, 300, 200}, labels);
    const auto texts = all<Prim::Text>(ctx);
    ASSERT_EQ(texts.size(), 16u);
    EXPECT_EQ(texts[0]->text, "R² = 0.0");
    EXPECT_FLOAT_EQ(texts[15]->y, 20 + 4 + 11.7f * 15);
    // The right edge, 10 + 300, less 4.
    EXPECT_EQ(texts[0]->x, 306);
    EXPECT_EQ(texts[0]->halign, 2);
    EXPECT_EQ(texts[0]->size, 9);
}

// A scatter-like plot with a linear, a polynomial and a moving-average trendline.
TEST(DrawTrendlines, GoldenDisplayList) {
    CharMeasure measure;
    Ctx ctx(measure);
    std::vector<trend::XY> points;
    // A wave on a slope, so the straight line, the cubic and the average each take a different
    // course.
    for (int x = 1; x <= 19; ++x) points.emplace_back(x, 10 + 4 * std::sin(x * 0.6) + 0.3 * x);
    auto linear = trendline(TrendlineKind::Linear{});
    linear.display_equation = linear.display_r_squared = true;
    auto poly = trendline(TrendlineKind::Polynomial{3});
    poly.color = {200, 0, 0, 255};
    poly.display_equation = true;
    poly.dash = LineDash::Solid;
    poly.width = 2;
    auto average = trendline(TrendlineKind::MovingAverage{4});
    average.color = {0, 0, 200, 255};
    std::vector<std::string> labels;
    // All three share one label list. The linear line adds two texts and the polynomial one, in
    // that order; the average adds none.
    draw_trendlines(ctx, std::vector{linear, poly, average}, points, UNIT, PX, labels);
    // Runs last, since the labels exist only once the trendlines have been drawn.
    draw_trend_labels(ctx, Box{0, 0, 100, 100}, labels);
    testing::expect_golden("trendlines", ctx.prims);
}

}  // namespace
