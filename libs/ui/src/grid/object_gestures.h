#pragma once

#include <span>
#include <utility>

#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/response.h"
#include "press.h"

namespace orlith_ui::grid {

// Ink, slicer buttons and drawing objects take a press before the cells do; true when that ends the frame.
bool object_presses(SheetApp& app, gui::Context& ctx, const gui::Response& r, const PressFacts& facts);

// One dragged frame of an `Object` gesture: the step runs on the session and joins the drag's undo step.
void drag_object(SheetApp& app, const Geo& geo, const gesture::Object& drag, gui::Vec2 pointer);

// The stroke being drawn with the pen, over the cells.
void paint_ink(gui::Painter& painter, const Geo& geo, std::span<const std::pair<float, float>> points);

}  // namespace orlith_ui::grid
