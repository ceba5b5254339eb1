#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::gui {

struct Corners {
    float top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;
    bool operator==(const Corners&) const = default;
};

// A dash pattern in points; the offset is how far into the pattern the path starts.
struct Dash {
    float dash = 0;
    float gap = 0;
    float offset = 0;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

namespace shape {

struct Rectangle {
    Rect rect;
    std::optional<Rgba> fill;
    std::optional<Rgba> outline;
    float width = 1;
    Corners radii;
};
struct Line {
    Vec2 from, to;
    Rgba color;
    float width = 1;
};
struct Quadratic {
    Vec2 p0, p1, p2;
    Rgba color;
    float width = 1;
};
struct Cubic {
    Vec2 p0, p1, p2, p3;
    Rgba color;
    float width = 1;
};
// A solid stroke; dashed paths reach the list as one open path per dash.
struct Path {
    std::vector<Vec2> points;
    bool closed = false;
    Rgba color;
    float width = 1;
};
// A filled polygon with its triangulation: index triples into `points`.
struct Polygon {
    std::vector<Vec2> points;
    std::vector<std::uint32_t> triangles;
    Rgba color;
};
// A disc, or a ring when it has a width.
struct Circle {
    Vec2 centre;
    float radius = 0;
    Rgba color;
    std::optional<float> ring_width;
};
struct Mesh {
    std::vector<Vec2> positions;
    std::vector<Rgba> colors;  // one per position
    std::vector<std::uint32_t> indices;  // triples
};
// `pos` is the point of the unturned text that `anchor` names, as fractions
// of its block's width and height: {0, 0} is the top-left corner, {0.5, 0.5}
// the centre. Rotation turns the text about `pos`, counterclockwise in degrees.
struct Text {
    Vec2 pos;
    std::string text;
    FontId font;
    Rgba color;
    float wrap_width = 0;  // 0: no wrapping
    TextAlign align = TextAlign::Left;
    float rotation = 0;
    Vec2 anchor{0, 0};
};
struct Image {
    std::uint64_t texture = 0;
    Rect rect;
    Vec2 uv0{0, 0};
    Vec2 uv1{1, 1};
    Rgba tint = Rgba::opaque(0xFFFFFF);
};

}  // namespace shape

using ShapeKind = std::variant<shape::Rectangle, shape::Line, shape::Quadratic, shape::Cubic, shape::Path,
                               shape::Polygon, shape::Circle, shape::Mesh, shape::Text, shape::Image>;

struct Shape {
    ShapeKind kind;
    Rect clip;
};

}  // namespace orlith_ui::gui
