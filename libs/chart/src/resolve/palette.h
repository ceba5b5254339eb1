#pragma once

#include <cstddef>
#include <optional>

#include "orlith_chart/prim.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/theme.h"

namespace orlith_chart::resolve {

// Accent (k mod 6) with the (k div 6) mod 6-th tint of the automatic series colours.
Rgba automatic_color(const orlith_model::style::Theme& theme, std::size_t k);

// A model colour setting under the theme; none for no setting or automatic.
std::optional<Rgba> model_color(const orlith_model::style::Theme& theme,
                                const std::optional<orlith_model::style::Color>& color);

}  // namespace orlith_chart::resolve
