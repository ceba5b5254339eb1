#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_model/style/color.h"
#include "orlith_model/style/theme.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui::widgets {

// The colour picker: a no-colour button, the theme colours 0 to 9 with five
// tints each, and ten standard colours, worked by pointer or by the arrow keys
// and Enter. Gives "#RRGGBB", a standard colour's text, or "none", in the
// frame of the choice. The keyboard cursor is kept under the window's id
// stack, so a menu opened again finds it where it was.
std::optional<std::string> color_palette(gui::Surface ui, std::span<const orlith_model::style::RgbTriple, 12> theme,
                                         std::string_view none_label);

// A workbook theme's twelve colours as the palette takes them.
std::array<orlith_model::style::RgbTriple, 12> palette_colors(const orlith_model::style::Theme& theme);

}  // namespace orlith_ui::widgets
