#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "orlith_model/features/shape_path.h"

namespace {

using namespace orlith_model::features;

PathStep step(PathVerb verb, std::array<double, 6> values = {}) { return {verb, values}; }

void expect_point(const std::array<float, 2>& p, float x, float y, const char* what) {
    EXPECT_NEAR(p[0], x, 1e-4) << what;
    EXPECT_NEAR(p[1], y, 1e-4) << what;
}

TEST(ShapePath, FlattensIntoRunsInFractionsOfTheBox) {
    // A line in the path's own space, as LibreOffice writes a freeform line.
    ShapePath line{2000, 1000, false, true, {step(PathVerb::MoveTo, {0, 0}), step(PathVerb::LineTo, {2000, 500})}};
    auto runs = flatten(line, 1, 1);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].points.size(), 2u);
    EXPECT_FALSE(runs[0].closed);
    expect_point(runs[0].points[1], 1, 0.5f, "line end");

    // Without a space of its own the path is in the box's EMU.
    ShapePath boxed{0, 0, true, true, {step(PathVerb::MoveTo, {0, 0}), step(PathVerb::LineTo, {50, 100})}};
    runs = flatten(boxed, 100, 200);
    ASSERT_EQ(runs.size(), 1u);
    expect_point(runs[0].points[1], 0.5f, 0.5f, "box space");

    // Curves end on their last point, a quarter arc on the ellipse a quarter turn on.
    ShapePath curves{100, 100, true, true,
                     {step(PathVerb::MoveTo, {0, 0}), step(PathVerb::CubicTo, {0, 50, 50, 100, 100, 100}),
                      step(PathVerb::QuadTo, {100, 50, 50, 50}), step(PathVerb::ArcTo, {50, 25, 0, 5'400'000}),
                      step(PathVerb::Close)}};
    runs = flatten(curves, 1, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].closed);
    ASSERT_EQ(runs[0].points.size(), 1u + 16 + 16 + 16);
    expect_point(runs[0].points[16], 1, 1, "cubic end");
    expect_point(runs[0].points[32], 0.5f, 0.5f, "quad end");
    // Centre (0, 50) at angle 0 from (50, 50); a quarter turn clockwise ends at (0, 75).
    expect_point(runs[0].points.back(), 0, 0.75f, "arc end");

    // A second moveTo starts a new run; a run of one point and bad numbers are left out.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ShapePath broken{10, 10, true, true,
                     {step(PathVerb::MoveTo, {1, 1}), step(PathVerb::MoveTo, {2, 2}), step(PathVerb::LineTo, {nan, 3}),
                      step(PathVerb::LineTo, {4, 4}), step(PathVerb::Close), step(PathVerb::LineTo, {6, 6})}};
    runs = flatten(broken, 1, 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].points.size(), 2u);
    EXPECT_TRUE(runs[0].closed);
    // After a close the pen is back at the run's start.
    expect_point(runs[1].points[0], 0.2f, 0.2f, "after close");
    EXPECT_TRUE(flatten(ShapePath{0, 0, true, true, {step(PathVerb::MoveTo), step(PathVerb::LineTo, {1, 1})}}, 0, 5)
                    .empty());
}

}  // namespace
