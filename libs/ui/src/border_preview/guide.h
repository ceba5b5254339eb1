#pragma once

#include "orlith_ui/gui/painter.h"

namespace orlith_ui::border_preview::detail {

// A dotted line standing for a side without a border: dots `step` apart from
// `from` towards `to`, the first on `from`.
void guide(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to, float step, float radius, gui::Rgba color);

}  // namespace orlith_ui::border_preview::detail
