#pragma once

#include <cstdint>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::grid {

// The width a filter button takes from the right of its header cell.
float filter_button_reserve(const orlith_model::sheet::Sheet& sheet, float scale) noexcept;

// The buttons of the AutoFilter's and the tables' header cells inside the pane.
void paint_filter_buttons(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                          std::uint32_t row_first, std::uint32_t row_last, std::uint32_t col_first,
                          std::uint32_t col_last);

}  // namespace orlith_ui::grid
