#pragma once

#include <span>

#include "orlith_chart/data.h"
#include "orlith_chart/render.h"

namespace orlith_chart::render {

// Plots on a category axis and one value axis, drawn into `area`.

// Floating bars over the running total of the first series, ending with a total bar.
void waterfall(Ctx& ctx, bool data_labels, bool gridlines, const ChartData& data, Box area);

// The first series' values counted into equal-width bins.
void histogram(Ctx& ctx, bool data_labels, bool gridlines, std::span<const SeriesData> series, Box area);

// One box of quartiles, whiskers, mean and outliers per series.
void box_whisker(Ctx& ctx, bool gridlines, std::span<const SeriesData> series, Box area);

// High-low lines, closing ticks and open-close bodies per category.
void stock(Ctx& ctx, bool gridlines, const ChartData& data, Box area);

}  // namespace orlith_chart::render
