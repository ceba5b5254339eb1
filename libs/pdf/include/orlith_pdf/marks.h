#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orlith_pdf/font.h"
#include "orlith_pdf/shapes.h"

namespace orlith_pdf {

// One drawing operation of a page as it was asked for, in page points from the
// top-left corner, so the same page can be painted on screen as it prints.
namespace mark {

struct Save {};
struct Restore {};
// Until the matching Restore.
struct SetOpacity {
    Opacity opacity;
};
struct Clip {
    float x = 0, y = 0, w = 0, h = 0;
};
struct Fill {
    Rgb color;
    float x = 0, y = 0, w = 0, h = 0;
};
struct Frame {
    Rgb color;
    float x = 0, y = 0, w = 0, h = 0, width = 0;
};
// An open line; an empty dash draws solid.
struct Line {
    std::vector<Point> points;
    Rgb color;
    float width = 0;
    std::vector<float> dash;
};
struct Shape {
    std::vector<Point> points;
    std::optional<Rgb> fill;
    std::optional<Stroke> stroke;
};
struct Circle {
    std::optional<Rgb> fill;
    std::optional<Stroke> stroke;
    float cx = 0, cy = 0, r = 0;
};
// From the start of its baseline, turned clockwise by `angle` radians.
struct Text {
    Font font;
    Rgb color;
    std::string text;
    float x = 0, y = 0, size = 0, angle = 0;
};
// The page's picture `image` (an index into its images) stretched over the rectangle.
struct Picture {
    std::size_t image = 0;
    float x = 0, y = 0, w = 0, h = 0;
};

}  // namespace mark

using Mark = std::variant<mark::Save, mark::Restore, mark::Clip, mark::Fill, mark::Frame, mark::Line, mark::Shape,
                          mark::Circle, mark::Text, mark::Picture, mark::SetOpacity>;

}  // namespace orlith_pdf
