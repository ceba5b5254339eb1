#include <gtest/gtest.h>

#include <numbers>

#include "orlith_ui/chartview/wedge.h"

namespace {

using orlith_ui::chartview::wedge_points;
using orlith_ui::gui::Vec2;

constexpr float QUARTER = std::numbers::pi_v<float> / 2;

void expect_near(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}

TEST(WedgePoints, AnglesRunClockwiseFromTheTopAtTheViewScale) {
    const auto outer = wedge_points(100, 50, 10, 2, 0, QUARTER, 4);
    ASSERT_EQ(outer.size(), 5u);
    expect_near(outer.front(), {100, 30});  // the top, r × s above the centre
    expect_near(outer.back(), {120, 50});   // the rightmost point
    expect_near(outer[2], {100 + 20 * std::sin(QUARTER / 2), 50 - 20 * std::cos(QUARTER / 2)});
}

TEST(WedgePoints, TheInnerArcRunsBackSoTheWedgeCloses) {
    const auto outer = wedge_points(0, 0, 10, 1, 0, QUARTER, 8);
    const auto inner = wedge_points(0, 0, 5, 1, 0, QUARTER, 8, true);
    ASSERT_EQ(inner.size(), 9u);
    expect_near(inner.front(), {5, 0});
    expect_near(inner.back(), {0, -5});
    expect_near(outer.back(), {10, 0});
    EXPECT_EQ(wedge_points(0, 0, 1, 1, 0, QUARTER, 0).size(), 1u) << "no steps: the start point alone";
}

}  // namespace
