#pragma once

#include "orlith_model/style/style.h"
#include "orlith_model/style/theme.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::ribbon {

// A stored colour as the galleries preview it: opaque, `automatic` for Auto.
gui::Rgba preview_color(orlith_model::style::Color color, const orlith_model::style::Theme& theme,
                        gui::Rgba automatic);

}  // namespace orlith_ui::ribbon
