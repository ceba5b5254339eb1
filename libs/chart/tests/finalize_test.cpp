/*
 * Checks how finalize cleans up a display list in place for a canvas 100 wide and 50 high: shapes
 * are normalised, cut, clamped or dropped. Small builders make one primitive each, finalized runs
 * it through alone, and a test then reads the survivor or expects an empty list. The last test
 * runs a mixed list and compares its dump, which also pins the order.
 */
#include <cmath>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_chart/prim.h"

namespace {

using namespace orlith_chart;

constexpr float W = 100;
constexpr float H = 50;
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

std::vector<Prim> finalized(Prim p) {
    std::vector<Prim> list{std::move(p)};
    finalize(list, W, H);
    return list;
}

Prim::Rect rect(float x, float y, float w, float h, float radius = 0) {
    Prim::Rect r;
    r.x = x, r.y = y, r.w = w, r.h = h, r.radius = radius;
    return r;
}

Prim::Circle circle(float cx, float cy, float r, std::optional<Stroke> stroke = {}) {
    Prim::Circle c;
    c.cx = cx, c.cy = cy, c.r = r, c.stroke = stroke;
    return c;
}

Prim::Polyline polyline(std::vector<Point> points, float width = 1) {
    Prim::Polyline p;
    p.points = std::move(points), p.width = width;
    return p;
}

Prim::Text text(std::string s, float size = 9) {
    Prim::Text t;
    t.text = std::move(s), t.x = 5, t.y = 5, t.size = size;
    return t;
}

TEST(Finalize, RectsAreNormalisedAndClipped) {
    auto list = finalized(rect(10, 10, -5, 5));
    ASSERT_EQ(list.size(), 1u);
    const auto& r = std::get<Prim::Rect>(list[0]);
    // A width of -5 from x = 10 covers 5 to 10, so the left edge moves to 5 and the width turns
    // positive.
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{5.0f, 10.0f, 5.0f, 5.0f}));

    EXPECT_TRUE(finalized(rect(200, 10, 5, 5)).empty());
    // Covers x 90 to 110 and y -10 to 10, of which 10 × 10 is on the canvas. The radius of 30 is
    // then held to half the cut side, 5.
    auto cut = finalized(rect(90, -10, 20, 20, 30));
    const auto& c = std::get<Prim::Rect>(cut.at(0));
    EXPECT_EQ((std::array{c.x, c.y, c.w, c.h, c.radius}), (std::array{90.0f, 0.0f, 10.0f, 10.0f, 5.0f}));
}

TEST(Finalize, CirclesAndWedgesShrinkToFit) {
    // The centre is 3 from the left edge, so the radius drops from 10 to 3. A centre on the edge
    // leaves no radius at all, and the circle goes.
    auto near_edge = finalized(circle(3, 25, 10));
    EXPECT_EQ(std::get<Prim::Circle>(near_edge.at(0)).r, 3.0f);
    EXPECT_TRUE(finalized(circle(0, 25, 10)).empty());

    Prim::Wedge in;
    // An inner radius beyond the outer one is held to it, here 20 to 10.
    in.cx = 50, in.cy = 25, in.r = 10, in.inner = 20;
    auto wedge = finalized(in);
    const auto& w = std::get<Prim::Wedge>(wedge.at(0));
    EXPECT_EQ(w.r, 10.0f);
    EXPECT_EQ(w.inner, 10.0f);
}

TEST(Finalize, StrokesOutsideTheirRangeGoWhileTheShapeStays) {
    struct Case {
        float width;
        std::optional<float> kept;
    };
    // Zero, negative and non-finite widths lose the stroke but not the circle; 80 comes back as
    // 50.
    for (Case c : {Case{0, {}}, Case{-1, {}}, Case{INF, {}}, Case{NaN, {}}, Case{80, 50.0f}, Case{2, 2.0f}}) {
        auto list = finalized(circle(50, 25, 5, Stroke{{}, c.width}));
        ASSERT_EQ(list.size(), 1u) << c.width;
        const auto& stroke = std::get<Prim::Circle>(list[0]).stroke;
        EXPECT_EQ(stroke.has_value(), c.kept.has_value()) << c.width;
        if (stroke && c.kept) {
            EXPECT_EQ(stroke->width, *c.kept);
        }
    }
}

TEST(Finalize, PolylinesNeedTwoFinitePoints) {
    // The zero width rises to 0.1, and the point at x = 200 is moved to the edge at 100, not
    // removed.
    auto thin = finalized(polyline({{0, 0}, {200, 10}}, 0));
    const auto& line = std::get<Prim::Polyline>(thin.at(0));
    EXPECT_FLOAT_EQ(line.width, 0.1f);
    EXPECT_EQ(line.points[1], (Point{100, 10}));
    EXPECT_TRUE(finalized(polyline({{1, 1}})).empty());
    // The NaN point is dropped first, which leaves one point and so no line.
    EXPECT_TRUE(finalized(polyline({{1, 1}, {NaN, 2}})).empty());
    // Two points are enough for a line but not for a polygon.
    Prim::Polygon two;
    two.points = {{1, 1}, {2, 2}};
    EXPECT_TRUE(finalized(two).empty());
}

TEST(Finalize, TextSizesAreBoundedAndEmptyTextGoes) {
    struct Case {
        float size;
        float want;
    };
    for (Case c : {Case{0.5f, 1}, Case{500, 200}, Case{9, 9}}) {
        auto list = finalized(text("a", c.size));
        EXPECT_EQ(std::get<Prim::Text>(list.at(0)).size, c.want);
    }
    EXPECT_TRUE(finalized(text("")).empty());
}

TEST(Finalize, KeepsTheOrderOfWhatRemains) {
    // The rectangle spans x -9 to -8, wholly off the canvas, so it alone disappears.
    std::vector<Prim> list{text("a"), rect(-9, 0, 1, 1), text("b"),
                           circle(5, 5, 1)};
    finalize(list, W, H);
    EXPECT_EQ(dump(list),
              "text 5.000 5.000 9.000 0.000 #000000FF regular 00 \"a\"\n"
              "text 5.000 5.000 9.000 0.000 #000000FF regular 00 \"b\"\n"
              "circle 5.000 5.000 1.000 fill - stroke -\n");
}

}  // namespace
