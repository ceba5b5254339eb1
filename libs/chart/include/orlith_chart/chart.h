#pragma once

#include <vector>

#include "orlith_chart/data.h"
#include "orlith_chart/prim.h"
#include "orlith_model/features/chart.h"

namespace orlith_chart::render {

// Chart points per sheet pixel: an anchor's size in pixels times this is the
// canvas, so the texts' sizes are points on the sheet at 100 % and on paper.
inline constexpr float POINTS_PER_PIXEL = 0.75f;

// The finished primitive list of a resolved chart on a W × H canvas: background, title,
// legend, axis titles and the plot of its kind; empty for a canvas under 1 or over 1e7.
std::vector<Prim> render(const orlith_model::features::Chart& chart, const ChartData& data, const Measure& measure,
                         float W, float H);

// The bounded copy every drawing routine reads: at most 100,000 categories and point
// colours, 255 series of 100,000 values, x values and sizes, 16 trendlines each; numbers
// within ±1e300, anything not finite a gap.
ChartData sanitize(const ChartData& data);

// Whether sanitize would give the data back unchanged, so render may read it as it is.
bool within_bounds(const ChartData& data);

}  // namespace orlith_chart::render
