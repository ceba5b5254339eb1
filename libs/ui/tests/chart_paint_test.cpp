/*
 * Checks how chart primitives and whole charts turn into painter shapes. Apart from the colour
 * test, the primitive tests hand one Prim to painted(), which runs paint_prims on a fresh Painter,
 * then read the recorded shapes back by type, through only() where a single shape is expected.
 * Where a fill and an outline are both painted, the fill is shape 0 and the outline shape 1.
 * Expected positions follow origin + scale × point, with y growing downwards. The last test calls
 * paint_chart directly and looks at fitting and clipping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/chartview/paint_chart.h"
#include "orlith_ui/chartview/paint_prims.h"

namespace {

using orlith_chart::Prim;
using orlith_chart::Stroke;
using orlith_ui::chartview::paint_prims;
using orlith_ui::chartview::premultiplied;
namespace gui = orlith_ui::gui;

constexpr orlith_chart::Rgba RED{255, 0, 0, 255};
constexpr float PI = std::numbers::pi_v<float>;

gui::Painter painted(const Prim& prim, float s = 1, gui::Vec2 origin = {}) {
    gui::Painter painter({{0, 0}, {1000, 1000}});
    const Prim list[] = {prim};
    paint_prims(painter, list, origin, s);
    return painter;
}

// The result refers into the painter's own shape list, so the painter must outlive it; a temporary
// painter will do only within one full expression. A wrong count is reported without stopping the
// test, while a wrong shape type makes std::get throw.
template <class T>
const T& only(const gui::Painter& p) {
    EXPECT_EQ(p.len(), 1u);
    return std::get<T>(p.shapes().front().kind);
}

TEST(PaintPrims, StraightColoursBecomePremultiplied) {
    struct Case {
        orlith_chart::Rgba in;
        gui::Rgba out;
    };
    // Colour channels are scaled by alpha / 255: red 255 at alpha 128 gives 128. Alpha 255 leaves
    // the channels alone, and alpha 0 clears them even when the input still carries a colour.
    for (const Case& c : {Case{{255, 0, 0, 128}, {128, 0, 0, 128}}, Case{{10, 20, 30, 255}, {10, 20, 30, 255}},
                          Case{{200, 100, 50, 0}, {0, 0, 0, 0}}, Case{{255, 255, 255, 1}, {1, 1, 1, 1}}})
        EXPECT_EQ(premultiplied(c.in), c.out) << int(c.in.a);
}

// A line needs two points and a polygon three; with fewer, neither the fill nor the outline is
// recorded.
TEST(PaintPrims, TooFewPointsPaintNothing) {
    EXPECT_EQ(painted(Prim::Polyline{{{1, 1}}, RED, 1, false}).len(), 0u);
    EXPECT_EQ(painted(Prim::Polygon{{{0, 0}, {5, 5}}, Stroke{RED, 1}, RED}).len(), 0u);
}

TEST(PaintPrims, LinesMapToTheOriginAndKeepAMinimumWidth) {
    // At scale 0.25 the point (8, 4) becomes (2, 1), and the origin moves it to (12, 21). The
    // width would shrink to 0.25, so the floor of 0.5 applies; at scale 2 the width simply becomes
    // 2.
    const auto p = painted(Prim::Polyline{{{0, 0}, {8, 4}}, RED, 1, false}, 0.25f, {10, 20});
    const auto& path = only<gui::shape::Path>(p);
    EXPECT_EQ(path.points, (std::vector<gui::Vec2>{{10, 20}, {12, 21}}));
    EXPECT_FLOAT_EQ(path.width, 0.5f);
    EXPECT_FLOAT_EQ(only<gui::shape::Path>(painted(Prim::Polyline{{{0, 0}, {8, 4}}, RED, 1, false}, 2)).width, 2);
}

TEST(PaintPrims, DashesAreFourAndGapsThreeAtTheScale) {
    // Dash lengths grow with the scale: the first dash covers 4 × 2 = 8, the gap takes 3 × 2 = 6,
    // so the second dash starts at x = 14.
    const auto p = painted(Prim::Polyline{{{0, 0}, {20, 0}}, RED, 1, true}, 2);
    ASSERT_GE(p.len(), 2u);
    EXPECT_EQ(std::get<gui::shape::Path>(p.shapes()[0].kind).points, (std::vector<gui::Vec2>{{0, 0}, {8, 0}}));
    EXPECT_EQ(std::get<gui::shape::Path>(p.shapes()[1].kind).points.front(), (gui::Vec2{14, 0}));
}

TEST(PaintPrims, WedgeSegmentsFollowTheAngleWithinBounds) {
    struct Case {
        float start, end, inner;
        std::size_t segments;
    };
    // The counts fit steps of 0.05 radians, rounded up and held between 2 and 400: 2π / 0.05 =
    // 125.7 gives 126, 0.04 gives the floor of 2, and 100 radians would need 2000 and is capped.
    // An empty sweep and an infinite end angle also come out at 2 segments.
    for (const Case& c : {Case{0, 2 * PI, 0, 126}, Case{0, 0.04f, 0, 2}, Case{1, 1, 5, 2}, Case{0, 100, 5, 400},
                          Case{0, INFINITY, 0, 2}}) {
        const auto p = painted(Prim::Wedge{std::nullopt, 50, 50, 10, c.inner, c.start, c.end, RED});
        const auto& mesh = only<gui::shape::Mesh>(p);
        // n segments have n + 1 boundaries with an inner and an outer vertex on them, and a
        // segment is two triangles, or six indices. A pie with inner radius 0 keeps the same
        // layout.
        EXPECT_EQ(mesh.positions.size(), 2 * (c.segments + 1)) << c.end;
        EXPECT_EQ(mesh.indices.size(), 6 * c.segments) << c.end;
    }
}

TEST(PaintPrims, WedgeOutlinesCloseThroughTheCentreOrTheInnerArc) {
    const auto pie = painted(Prim::Wedge{Stroke{RED, 1}, 10, 10, 5, 0, 0, 0.08f, RED}, 2);
    ASSERT_EQ(pie.len(), 2u);
    const auto& slice = std::get<gui::shape::Path>(pie.shapes()[1].kind);
    EXPECT_TRUE(slice.closed);
    EXPECT_EQ(slice.points.size(), 2u + 2);  // 2 segments: 3 arc points, then the centre
    EXPECT_EQ(slice.points.back(), (gui::Vec2{20, 20}));
    EXPECT_NEAR(slice.points.front().y, 10, 1e-4);  // straight up, 5 × 2 above the centre

    const auto ring = painted(Prim::Wedge{Stroke{RED, 1}, 10, 10, 5, 2, 0, 0.08f, RED});
    const auto& band = std::get<gui::shape::Path>(ring.shapes()[1].kind);
    // A ring has no centre point: three points run along the outer arc and three come back along
    // the inner one. The last lies straight up from the centre, at 10 − 2 = 8.
    EXPECT_EQ(band.points.size(), 6u);
    EXPECT_NEAR(band.points.back().y, 8, 1e-4);  // back to the start at the inner radius
}

TEST(PaintPrims, ConvexPolygonsFillOnceAndBandsFillAsQuads) {
    // The point (5, 10) lies in the middle of a straight edge. It must neither make the polygon
    // count as concave nor be dropped.
    const auto convex = painted(Prim::Polygon{{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, std::nullopt, RED});
    EXPECT_EQ(only<gui::shape::Polygon>(convex).points.size(), 5u);

    // An area band: the top edge out along a zigzag, the bottom edge back.
    const auto band = painted(Prim::Polygon{
        {{0, 5}, {10, 0}, {20, 8}, {30, 2}, {30, 20}, {20, 20}, {10, 20}, {0, 20}}, Stroke{RED, 2}, RED});
    ASSERT_EQ(band.len(), 2u);
    const auto& mesh = std::get<gui::shape::Mesh>(band.shapes()[0].kind);
    EXPECT_EQ(mesh.indices.size(), 6u * 3);  // n / 2 − 1 quads
    // Point i on the top edge pairs with point n − 1 − i on the bottom edge. With 8 points the
    // first quad is 0, 1, 6, 7, split into triangles 0-1-6 and 0-6-7.
    EXPECT_EQ((std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6)),
              (std::vector<std::uint32_t>{0, 1, 6, 0, 6, 7}));
    const auto& outline = std::get<gui::shape::Path>(band.shapes()[1].kind);
    EXPECT_TRUE(outline.closed);
    EXPECT_EQ(outline.points.size(), 8u);
}

TEST(PaintPrims, RectanglesRoundTheirCornersAndOutlineInside) {
    const auto p = painted(Prim::Rect{Stroke{RED, 2}, 10, 10, 100, 50, 3.4f, RED}, 2);
    ASSERT_EQ(p.len(), 2u);
    const auto& fill = std::get<gui::shape::Rectangle>(p.shapes()[0].kind);
    EXPECT_EQ(fill.rect, (gui::Rect{{20, 20}, {220, 120}}));
    EXPECT_FLOAT_EQ(fill.radii.top_left, 7);  // round(6.8)
    const auto& edge = std::get<gui::shape::Rectangle>(p.shapes()[1].kind);
    // The stroke is 2 × 2 = 4 wide, and the edge rectangle is moved in by half of that, from 20 to
    // 22 and from 220 to 218, so the line stays within the fill.
    EXPECT_EQ(edge.rect, (gui::Rect{{22, 22}, {218, 118}}));
    EXPECT_FLOAT_EQ(edge.width, 4);
    // An oversized corner radius is capped at 255, even on a 1 × 1 rectangle.
    EXPECT_FLOAT_EQ(only<gui::shape::Rectangle>(painted(Prim::Rect{std::nullopt, 0, 0, 1, 1, 900, RED}, 1))
                        .radii.bottom_right,
                    255);
}

TEST(PaintPrims, TextTurnsAboutItsAnchorPoint) {
    Prim::Text t{"Total", 40, 30, 10, {0, 0, 0, 255}, -PI / 2, true, 1, 1};
    const auto p = painted(t, 2, {5, 5});
    const auto& text = only<gui::shape::Text>(p);
    // The position is the anchor point itself, 40 × 2 + 5 = 85 and 30 × 2 + 5 = 65. Alignment is
    // carried by the anchor fractions instead, where 0, 1 and 2 become 0, 0.5 and 1.
    EXPECT_EQ(text.pos, (gui::Vec2{85, 65}));
    EXPECT_EQ(text.anchor, (gui::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(text.rotation, 90);  // counterclockwise: reads bottom to top
    EXPECT_EQ(text.font.family, "ui-bold");
    EXPECT_FLOAT_EQ(text.font.size, 20);

    t.angle = 0;
    t.halign = 2;
    t.valign = 0;
    t.bold = false;
    const auto upright = painted(t);
    const auto& plain = only<gui::shape::Text>(upright);
    EXPECT_EQ(plain.anchor, (gui::Vec2{1, 0}));
    EXPECT_EQ(plain.rotation, 0);
    EXPECT_EQ(plain.font.family, "ui");
}

TEST(PaintChart, FitsTheChartCentredAndPaintsNothingWithoutRoom) {
    auto book = orlith_model::workbook::Workbook::make();
    orlith_model::features::Chart chart;
    chart.anchor.width = 200;
    chart.anchor.height = 100;
    gui::Painter none({{0, 0}, {1000, 1000}});
    // The target has no width, so not even the background may be painted.
    orlith_ui::chartview::paint_chart(none, {{10, 10}, {10, 300}}, book, 0, chart);
    EXPECT_EQ(none.len(), 0u);

    gui::Painter fitted({{0, 0}, {1000, 1000}});
    orlith_ui::chartview::paint_chart(fitted, {{0, 0}, {400, 400}}, book, 0, chart);
    ASSERT_GT(fitted.len(), 0u);
    const auto& back = std::get<gui::shape::Rectangle>(fitted.shapes().front().kind);
    // The smaller of 400 / 200 and 400 / 100 sets the scale. The chart then measures 400 × 200,
    // which leaves 100 free above and below.
    EXPECT_EQ(back.rect, (gui::Rect{{0, 100}, {400, 300}}));  // scale 2, centred vertically
    EXPECT_EQ(fitted.shapes().front().clip, (gui::Rect{{0, 0}, {400, 400}}));
    // The shapes are clipped to the target rectangle, but the painter's own clip must be back in
    // place afterwards, or later drawing would be cut off too.
    EXPECT_EQ(fitted.clip(), (gui::Rect{{0, 0}, {1000, 1000}}));
}

}  // namespace
