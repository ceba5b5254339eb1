#pragma once

#include <string_view>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/widgets/response.h"

namespace orlith_ui::border_preview {

// A wide button with a small icon of a border preset ("top", "outside",
// "thickOutside", ...; unknown names show only guides) and `label` as given.
// Its id is the label under the window's id stack.
widgets::Response preset_button(gui::Surface ui, std::string_view label, std::string_view preset);

}  // namespace orlith_ui::border_preview
