#pragma once

#include <optional>

#include "orlith_model/style/color.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::drawing {

// The colour a DrawingML fill element (solidFill and the like) names: an RGB value, a
// system colour's last value or a theme scheme colour with tint 0. Modifiers such as
// lumMod are not applied; none when nothing understood is there.
std::optional<orlith_model::style::Color> dml_color(const xml::El& fill) noexcept;

}  // namespace orlith_xlsx::drawing
