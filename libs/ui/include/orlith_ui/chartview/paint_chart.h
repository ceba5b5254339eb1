#pragma once

#include <cstdint>

#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::chartview {

// Resolves, renders and paints one chart fitted into `rect`, centred and keeping its aspect
// ratio; nothing when the rectangle leaves no positive scale.
void paint_chart(gui::Painter& painter, gui::Rect rect, const orlith_model::workbook::Workbook& book,
                 std::uint32_t sheet_index, const orlith_model::features::Chart& chart);

}  // namespace orlith_ui::chartview
