#pragma once

#include <cstddef>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_chart::resolve {

// The cells of a range that a chart plots, row by row, at most `cap`: cells in
// hidden rows and columns are left out, so rows a filter hides drop out of the chart.
std::vector<orlith_core::addr::CellRef> shown_cells(const orlith_model::sheet::Sheet& sheet,
                                                    const orlith_core::addr::RangeRef& range, std::size_t cap);

}  // namespace orlith_chart::resolve
