#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "orlith_chart/prim.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_model/style/theme.h"

namespace orlith_chart::resolve {

// Accent (k mod 6) with the (k div 6) mod 6-th tint of the automatic series colours.
Rgba automatic_color(const orlith_model::style::Theme& theme, std::size_t k);

// The k-th of `count` automatic colours of the file format's chart style (1 to 48): the
// style's column of eight gives the colours (1 monochrome dark 1, 2 the accents in turn,
// 3 to 8 one accent), each row of eight repeats them with other effects.
Rgba style_color(const orlith_model::style::Theme& theme, std::uint32_t format_style, std::size_t k, std::size_t count);

// A model colour setting under the theme, with its DrawingML modifiers (transparency
// among them); none for no setting or automatic.
std::optional<Rgba> model_color(const orlith_model::style::Theme& theme,
                                const std::optional<orlith_model::style::Color>& color,
                                std::span<const orlith_model::style::ColorMod> mods = {});

}  // namespace orlith_chart::resolve
