#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "orlith_model/style/color.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::drawing {

// More modifiers on one colour than any program writes; later ones are dropped.
inline constexpr std::size_t MAX_COLOR_MODS = 16;

// A DrawingML colour as the file gives it: the base colour (an RGB value, a system
// colour's last value or a theme scheme colour) and its first MAX_COLOR_MODS modifiers, in order.
// A scheme colour whose modifiers amount to a theme tint is that tint, without them.
struct DmlColor {
    orlith_model::style::Color color;
    std::vector<orlith_model::style::ColorMod> mods;
};

// The colour a DrawingML fill element (solidFill and the like) names; none when nothing
// understood is there.
std::optional<DmlColor> dml_color_with_mods(const xml::El& fill);

// The same colour flattened into one model colour: with modifiers other than a theme
// tint it is resolved against the theme to RGB, and its transparency is left out.
std::optional<orlith_model::style::Color> dml_color(const xml::El& fill, const orlith_model::style::Theme& theme);

// Whether a colour anywhere in the element has modifiers past MAX_COLOR_MODS, which the
// readers drop.
bool drops_color_mods(const xml::El& element);

}  // namespace orlith_xlsx::drawing
