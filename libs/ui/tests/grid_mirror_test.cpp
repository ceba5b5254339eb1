/*
 * Checks mirror_shape on one shape of a kind at a time: each is built with the same clip,
 * reflected by x -> 200 - x, and compared with numbers worked out by hand. Outlines are turned
 * round point by point, while pictures, meshes and texts change place and keep their inner
 * direction. The clip is reflected along with its shape.
 */
#include <gtest/gtest.h>

#include "orlith_ui/grid/mirror_shape.h"

namespace {

using namespace orlith_ui::gui;
using orlith_ui::grid::mirror_shape;

constexpr float AXIS = 200;  // flips about x = 100
constexpr Rect CLIP{{0, 0}, {50, 50}};
constexpr Rgba INK = Rgba::opaque(0x000000);

Shape mirrored(ShapeKind kind) {
    Shape s{std::move(kind), CLIP};
    mirror_shape(s, AXIS);
    return s;
}

TEST(MirrorShape, FlipsGeometryKindByKind) {
    auto rect = std::get<shape::Rectangle>(
        mirrored(shape::Rectangle{{{10, 5}, {30, 15}}, INK, std::nullopt, 1, {1, 2, 3, 4}}).kind);
    EXPECT_EQ(rect.rect, (Rect{{170, 5}, {190, 15}}));
    // The radii swap in pairs, 1 with 2 and 3 with 4, so each follows its own corner to the other
    // side.
    EXPECT_EQ(rect.radii, (Corners{2, 1, 4, 3}));

    auto path = std::get<shape::Path>(mirrored(shape::Path{{{0, 0}, {10, 5}, {20, 0}}, false, INK}).kind);
    // Reflecting x alone would give 200, 190, 180; the points are expected in reverse order as
    // well.
    EXPECT_EQ(path.points, (std::vector<Vec2>{{180, 0}, {190, 5}, {200, 0}}));

    auto polygon = std::get<shape::Polygon>(mirrored(shape::Polygon{{{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2}, INK}).kind);
    EXPECT_EQ(polygon.points, (std::vector<Vec2>{{200, 10}, {190, 0}, {200, 0}}));
    // With three points reversed, index i becomes 2 - i and still names the same corner: 0 was (0,
    // 0), and 2 is now (200, 0).
    EXPECT_EQ(polygon.triangles, (std::vector<std::uint32_t>{2, 1, 0}));

    auto line = std::get<shape::Line>(mirrored(shape::Line{{0, 1}, {10, 2}, INK}).kind);
    EXPECT_EQ(line.from, (Vec2{200, 1}));
    EXPECT_EQ(line.to, (Vec2{190, 2}));

    auto circle = std::get<shape::Circle>(mirrored(shape::Circle{{40, 5}, 3, INK, std::nullopt}).kind);
    EXPECT_EQ(circle.centre, (Vec2{160, 5}));

    auto curve = std::get<shape::Cubic>(mirrored(shape::Cubic{{0, 0}, {1, 1}, {2, 2}, {3, 3}, INK}).kind);
    EXPECT_EQ(curve.p3, (Vec2{197, 3}));
}

TEST(MirrorShape, MovesPicturesAndMeshesWithoutFlippingThem) {
    auto image = std::get<shape::Image>(mirrored(shape::Image{.texture = 7, .rect = {{10, 0}, {30, 20}}}).kind);
    EXPECT_EQ(image.rect, (Rect{{170, 0}, {190, 20}}));
    EXPECT_EQ(image.uv0, (Vec2{0, 0}));  // not turned round

    auto mesh = std::get<shape::Mesh>(
        mirrored(shape::Mesh{{{10, 0}, {30, 0}, {30, 5}}, {INK, Rgba::opaque(0xFFFFFF), INK}, {0, 1, 2}}).kind);
    // The whole mesh shifts by 160, as its span 10 to 30 lands on 170 to 190; reflecting each
    // point would give 190, 170, 170.
    EXPECT_EQ(mesh.positions, (std::vector<Vec2>{{170, 0}, {190, 0}, {190, 5}}));
    EXPECT_EQ(mesh.colors[1], Rgba::opaque(0xFFFFFF));  // the light end stays on the right

    // Without a font atlas a text measures 0 wide: it moves by its position.
    auto text = std::get<shape::Text>(mirrored(shape::Text{.pos = {30, 4}, .text = "abc", .font = {"", 13}, .color = INK}).kind);
    EXPECT_EQ(text.pos, (Vec2{170, 4}));
    EXPECT_EQ(text.rotation, 0);

    EXPECT_EQ(mirrored(shape::Line{{0, 0}, {1, 1}, INK}).clip, (Rect{{150, 0}, {200, 50}}));
}

}  // namespace
