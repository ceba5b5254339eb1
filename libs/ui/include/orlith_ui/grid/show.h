#pragma once

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::grid {

// The sheet grid in the area left for it, drawn into the current toolkit window.
void show(SheetApp& app, gui::Context& ctx);

// One frame of the grid in `region`: scrolling and zooming from the frame's input, the
// geometry, the painting and the vertical scroll bar. Keeps nothing of its own: what
// lasts is written to the controller and the widget memory.
void frame(SheetApp& app, gui::Context& ctx, gui::Rect region, gui::Painter& painter);

}  // namespace orlith_ui::grid
