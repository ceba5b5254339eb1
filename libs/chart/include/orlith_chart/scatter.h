#pragma once

#include <span>

#include "orlith_chart/data.h"
#include "orlith_chart/render.h"
#include "orlith_model/features/chart.h"

namespace orlith_chart::render {

// Scatter, scatter-with-lines and bubble plots on two value axes, drawn into `area`.
void scatter(Ctx& ctx, const orlith_model::features::Chart& chart, std::span<const SeriesData> series, Box area);

}  // namespace orlith_chart::render
