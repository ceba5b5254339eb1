#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orlith_model::features {

// The drawing commands of a freeform's path.
enum class PathVerb : std::uint8_t { MoveTo, LineTo, CubicTo, QuadTo, ArcTo, Close };

// The verbs' names in value order; the document writes them as tags.
inline constexpr std::string_view PATH_VERB_NAMES[] = {"MoveTo", "LineTo", "CubicTo", "QuadTo", "ArcTo", "Close"};

// One command. MoveTo and LineTo take one point (x, y), QuadTo two and CubicTo three, in
// the path's own space; ArcTo takes the radii (w, h) and the start and swept angles in
// 60,000ths of a degree, clockwise; Close takes nothing.
struct PathStep {
    PathVerb verb = PathVerb::MoveTo;
    std::array<double, 6> values{};

    bool operator==(const PathStep&) const = default;
};

// A freeform's path: its steps in a w × h space that stretches over the shape's box
// (0 for either: the box's size in EMU), drawn filled, stroked or both.
struct ShapePath {
    double w = 0, h = 0;
    bool fill = true;
    bool stroke = true;
    std::vector<PathStep> steps;

    bool operator==(const ShapePath&) const = default;
};

// One connected run of a flattened path, in fractions of the box from its top-left corner.
struct PathRun {
    std::vector<std::array<float, 2>> points;
    bool closed = false;
};

// The path with its curves and arcs turned into short straight pieces; `box_w` and
// `box_h` are the box's size in EMU, for a path without a space of its own. Runs of
// fewer than two points are left out, as are numbers that are not finite.
std::vector<PathRun> flatten(const ShapePath& path, double box_w, double box_h);

}  // namespace orlith_model::features
