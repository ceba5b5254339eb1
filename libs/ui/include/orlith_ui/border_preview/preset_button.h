#pragma once

#include <array>
#include <string_view>

#include "orlith_model/style/style.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui::border_preview {

// The six lines of a preset's icon: top, bottom, left, right, inside
// horizontal, inside vertical; None where the preset leaves a guide.
std::array<orlith_model::style::BorderStyle, 6> preset_lines(std::string_view preset) noexcept;

// A menu row showing the preset's icon and its label, drawn as written. True when clicked.
bool preset_button(gui::Surface ui, std::string_view label, std::string_view preset);

}  // namespace orlith_ui::border_preview
