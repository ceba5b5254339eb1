#pragma once

#include <optional>

#include "orlith_model/features/chart_kind.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::chart {

// The kind of one plot-area child when it is a plot group the model draws (bar, line,
// pie, doughnut, area, scatter, bubble, radar, stock); none for axes, surface groups
// and everything else.
std::optional<orlith_model::features::ChartKind> plot_group_kind(const xml::El& group) noexcept;

}  // namespace orlith_xlsx::chart
