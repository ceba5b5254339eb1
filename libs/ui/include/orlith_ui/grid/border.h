#pragma once

#include "orlith_model/style/style.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::grid {

// One border segment in its line style; sizes are points at every zoom.
void paint_border(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to, orlith_model::style::BorderStyle style,
                  gui::Rgba color);

}  // namespace orlith_ui::grid
