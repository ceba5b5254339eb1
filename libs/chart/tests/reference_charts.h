#pragma once

#include <string>
#include <vector>

#include "orlith_chart/data.h"
#include "orlith_model/features/chart.h"

namespace orlith_chart::testing {

// A chart with its resolved data and canvas: what the golden lists and the gallery draw.
struct ReferenceChart {
    std::string name;
    orlith_model::features::Chart chart;
    ChartData data;
    float width = 0;
    float height = 0;
};

std::vector<ReferenceChart> reference_charts();

}  // namespace orlith_chart::testing
