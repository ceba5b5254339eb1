#pragma once

#include "orlith_model/features/drawing.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::chartview {

// One drawing shape's body and, unless `hide_text`, its text, in the rectangle at grid scale s.
void paint_shape(gui::Painter& painter, const orlith_model::workbook::Workbook& book,
                 const orlith_model::features::Shape& shape, gui::Rect rect, float s, bool hide_text);

}  // namespace orlith_ui::chartview
