#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orlith_chart {

// A chart colour with straight (not premultiplied) alpha; the interface's
// premultiplied tokens are a different type on purpose.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend constexpr bool operator==(Rgba, Rgba) = default;
};

// Canvas units, origin top-left, y downwards.
struct Point {
    float x = 0;
    float y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Stroke {
    Rgba color;
    float width = 1;
    friend constexpr bool operator==(Stroke, Stroke) = default;
};

namespace prim {

struct Rect {
    std::optional<Stroke> stroke;
    float x = 0, y = 0, w = 0, h = 0;
    float radius = 0;
    std::optional<Rgba> fill;
    bool operator==(const Rect&) const = default;
};

struct Polyline {
    std::vector<Point> points;
    Rgba color;
    float width = 1;
    bool dashed = false;
    bool operator==(const Polyline&) const = default;
};

struct Polygon {
    std::vector<Point> points;  // closes back to the first
    std::optional<Stroke> stroke;
    Rgba fill;
    bool operator==(const Polygon&) const = default;
};

// An annular sector; angles in radians from 12 o'clock, clockwise from start to end.
struct Wedge {
    std::optional<Stroke> stroke;
    float cx = 0, cy = 0, r = 0, inner = 0;
    float start = 0, end = 0;
    Rgba fill;
    bool operator==(const Wedge&) const = default;
};

struct Circle {
    std::optional<Stroke> stroke;
    float cx = 0, cy = 0, r = 0;
    std::optional<Rgba> fill;
    bool operator==(const Circle&) const = default;
};

// One line of text; halign 0 left, 1 centre, 2 right; valign 0 top, 1 middle, 2 bottom.
struct Text {
    std::string text;
    float x = 0, y = 0;
    float size = 9;
    Rgba color;
    float angle = 0;  // clockwise about the anchor
    bool bold = false;
    std::uint8_t halign = 0;
    std::uint8_t valign = 0;
    bool operator==(const Text&) const = default;
};

}  // namespace prim

// One drawing primitive; the alternative's index is its variant number.
struct Prim : std::variant<prim::Rect, prim::Polyline, prim::Polygon, prim::Wedge, prim::Circle, prim::Text> {
    using Rect = prim::Rect;
    using Polyline = prim::Polyline;
    using Polygon = prim::Polygon;
    using Wedge = prim::Wedge;
    using Circle = prim::Circle;
    using Text = prim::Text;

    using variant::variant;

    bool operator==(const Prim&) const = default;
};

// Text measuring, supplied by each painter with the fonts it paints with.
class Measure {
public:
    virtual ~Measure() = default;
    // Advance width of `text` at `size`, in canvas units.
    virtual float text_width(std::string_view text, bool bold, float size) const = 0;
};

// Drops or clips every primitive in place, keeping the order, so that painters
// receive finite geometry inside the W × H canvas and bounded widths and sizes.
void finalize(std::vector<Prim>& list, float W, float H);

// One line per primitive, numbers at three decimals: the golden display list form.
std::string dump(const std::vector<Prim>& list);

}  // namespace orlith_chart
