#pragma once

#include <optional>
#include <utility>

#include "orlith_model/features/chart_kind.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::chart {

// The kind of one plot-area child when it is a plot group the model draws (bar, line,
// pie, doughnut, area, scatter, bubble, radar, stock); none for axes, surface groups
// and everything else.
std::optional<orlith_model::features::ChartKind> plot_group_kind(const xml::El& group) noexcept;

// The plot area's horizontal and vertical axis elements, given the kind of its first
// group: the first category (else date) axis and the first value axis, or for scatter
// and bubble charts the first value axes at the bottom or top and at the left or right.
std::pair<const xml::El*, const xml::El*> chosen_axes(const xml::El& plot_area,
                                                      orlith_model::features::ChartKind first_kind) noexcept;

}  // namespace orlith_xlsx::chart
