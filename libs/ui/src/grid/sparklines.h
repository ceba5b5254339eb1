#pragma once

#include <cstddef>
#include <cstdint>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::grid {

// The sheet's sparklines whose cells lie inside the pane, each drawn in its cell inset by 3.
void paint_sparklines(gui::Painter& painter, const Geo& geo, const orlith_model::workbook::Workbook& book,
                      std::size_t sheet_index, const orlith_model::sheet::Sheet& sheet, std::uint32_t row_first,
                      std::uint32_t row_last, std::uint32_t col_first, std::uint32_t col_last);

}  // namespace orlith_ui::grid
