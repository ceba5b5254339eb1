#pragma once

#include <cstddef>
#include <string>

#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_xlsx::chart {

// The chart part of an ordinary chart (not the extended kinds): its groups, axes, series
// with caches of the values their references hold now in `book`, titles and legend.
// `sheet` holds the chart; references without a sheet name refer to it. A chart read from
// a package is its kept part again, with new elements only for what changed since.
std::string write_chart(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                        const orlith_model::features::Chart& chart);

}  // namespace orlith_xlsx::chart
