#pragma once

#include "orlith_chart/data.h"
#include "orlith_chart/render.h"
#include "orlith_model/features/chart.h"

namespace orlith_chart::render {

// What is left of the canvas as the title, legend and axis titles take their space.
struct Layout {
    float left = 0;
    float top = 0;
    float w = 0;
    float h = 0;
};

// Places the legend entries in rows or one column and takes the legend's block.
void draw_legend(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Layout& box);

}  // namespace orlith_chart::render
