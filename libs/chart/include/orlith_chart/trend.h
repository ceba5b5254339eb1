#pragma once

#include <string>
#include <string_view>

#include "orlith_model/features/series.h"

namespace orlith_chart::trend {

// The name a trendline without its own shows in the legend: "Linear (Sales)".
std::string auto_name(const orlith_model::features::TrendlineKind& kind, std::string_view series_name);

}  // namespace orlith_chart::trend
