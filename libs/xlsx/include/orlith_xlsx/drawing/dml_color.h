#pragma once

#include <optional>

#include "orlith_model/style/color.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::drawing {

// The colour a DrawingML fill element (solidFill and the like) names: an RGB value, a
// system colour's last value or a theme scheme colour, with its lumMod, lumOff, tint,
// shade and satMod modifiers applied in order. A scheme colour whose modifiers amount
// to a theme tint stays a theme colour; other modified colours are resolved against
// the theme to RGB. Alpha is not kept. None when nothing understood is there.
std::optional<orlith_model::style::Color> dml_color(const xml::El& fill,
                                                    const orlith_model::style::Theme& theme) noexcept;

}  // namespace orlith_xlsx::drawing
