#pragma once

#include <string_view>

#include "orlith_model/style/style.h"
#include "orlith_model/style/theme.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::ribbon {

// A stored colour as the galleries preview it: opaque, `automatic` for Auto.
gui::Rgba preview_color(orlith_model::style::Color color, const orlith_model::style::Theme& theme,
                        gui::Rgba automatic);

// A gallery's heading over its grid, drawn strong in the interface language.
void gallery_caption(std::string_view text);

}  // namespace orlith_ui::ribbon
