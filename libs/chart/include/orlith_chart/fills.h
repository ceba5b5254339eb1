#pragma once

#include <cstddef>

#include "orlith_chart/data.h"
#include "orlith_chart/prim.h"

namespace orlith_chart::render {

// The text colour that reads on a fill: white on dark fills, near-black on light ones.
Rgba contrast_text(Rgba fill);

// The fill of point position i of series 0 in the kinds that colour each point.
Rgba position_color(const ChartData& data, std::size_t i);

}  // namespace orlith_chart::render
