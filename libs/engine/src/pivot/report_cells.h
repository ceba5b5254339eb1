#pragma once

// A computed report turned into sheet cells: each cell's style from the pivot
// style's look, and the width each column needs to show its cells.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::pivot {

struct ReportCells {
    std::vector<std::pair<orlith_core::addr::CellRef, orlith_model::cell::Cell>> cells;  // row-major
    std::vector<float> needs;  // per report column, the pixels its cells need; 0 for none
};

// The cells of `output` with its top-left cell at `top_left`; styles are
// interned into the workbook's style table, one per distinct style.
ReportCells report_cells(orlith_model::workbook::Workbook& wb, const Output& output, std::string_view pivot_style,
                         orlith_core::addr::CellRef top_left);

}  // namespace orlith_engine::pivot
