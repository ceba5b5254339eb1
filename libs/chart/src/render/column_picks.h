#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "orlith_chart/render.h"
#include "render/mapping.h"

namespace orlith_chart::render {

// What `decimate` keeps of the run of defined values [a, b) drawn at x = k + 1, found from the
// values column by column so that only the kept points are mapped: a column's bounds by bisection
// (x grows with k), its lowest and highest point from its largest and smallest value (y falls as
// the value grows). Nothing when a value is not finite, which would break that order.
std::optional<std::vector<Point>> column_picks(std::span<const std::optional<double>> values, std::size_t a,
                                               std::size_t b, Mapping m);

}  // namespace orlith_chart::render
