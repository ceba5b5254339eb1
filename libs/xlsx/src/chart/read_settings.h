#pragma once

#include <vector>

#include "orlith_model/features/chart.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

// The settings of a chart part beyond its series data: axis scales, gaps, slice
// angles, holes, blanks and point fills.
namespace orlith_xlsx::chart {

// An axis element's limits, unit, logarithmic base, direction and label format.
orlith_model::features::AxisScale read_axis_scale(const xml::El* axis);

// Gap width and overlap of the first bar group, slice angle of the first pie or
// doughnut group, hole size of the first doughnut group.
void read_group_settings(const xml::El& plot_area, orlith_model::features::Chart& chart);

orlith_model::features::BlanksAs read_blanks(const xml::El& chart);

// The series' data points with a fill of their own, in index order.
std::vector<orlith_model::features::PointColor> read_point_colors(const xml::El& series,
                                                                  const orlith_model::style::Theme& theme);

// Whether the series' shape says it has no outline.
bool reads_no_outline(const xml::El& series);

}  // namespace orlith_xlsx::chart
