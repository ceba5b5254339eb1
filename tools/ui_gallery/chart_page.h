#pragma once

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/rect.h"

namespace ui_gallery {

// A column chart with a title, a legend and data labels, as the grid shows it at 100 %.
orlith_ui::gui::Vec2 chart_page_size();
void draw_chart_page(orlith_ui::gui::Painter& painter);

}  // namespace ui_gallery
