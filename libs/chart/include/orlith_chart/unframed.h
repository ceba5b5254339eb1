#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orlith_chart/data.h"
#include "orlith_chart/render.h"
#include "orlith_model/features/chart.h"

// The kinds drawn straight into the layout box, without axes: pie, doughnut and
// sunburst, radar, funnel and treemap. Each reads series 0, except the radar.
namespace orlith_chart::render {

void pie(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area);
void radar(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area);
void funnel(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area);
void treemap(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area);

// A value of series 0 at its position.
struct Item {
    std::size_t index = 0;
    double value = 0;
};

// A laid-out rectangle with its item's position.
struct Bx {
    Box box;
    std::size_t index = 0;
};

// Squarified rectangles for positive items sorted largest first, their areas
// proportional to their values, in placing order.
std::vector<Bx> squarify(std::span<const Item> items, Box area);

}  // namespace orlith_chart::render
