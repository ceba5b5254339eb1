#pragma once

#include "orlith_ui/gui/painter.h"

namespace ui_gallery {

// All icons at 16 points on the left and at 48 points on the right, eleven to
// a row in catalogue order.
orlith_ui::gui::Vec2 icon_sheet_size();
void draw_icon_sheet(orlith_ui::gui::Painter& painter, orlith_ui::gui::Rgba color);

}  // namespace ui_gallery
