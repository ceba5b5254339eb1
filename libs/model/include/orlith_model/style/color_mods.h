#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_model/style/color.h"

namespace orlith_model::style {

// DrawingML's colour modifiers. Values are in thousandths of a percent, as the
// files write them: lumMod 75000 keeps three quarters of the lightness.
enum class ColorModKind : std::uint8_t {
    LumMod,  // HSL lightness times the value
    LumOff,  // HSL lightness plus the value
    Tint,    // towards white in linear RGB: the value is how much of the colour stays
    Shade,   // towards black in linear RGB, likewise
    SatMod,  // HSL saturation times the value
};

struct ColorMod {
    ColorModKind kind = ColorModKind::LumMod;
    std::int32_t value = 100'000;

    friend constexpr bool operator==(ColorMod, ColorMod) = default;
};

// The colour with the modifiers applied one after another, in their order.
RgbTriple apply_color_mods(RgbTriple rgb, std::span<const ColorMod> mods) noexcept;

// The theme tint, in thousandths, that the modifiers amount to exactly: a lone lumMod
// up to 100 % darkens, a lumMod and lumOff that add up to 100 % lightens. None for any
// other list (an empty one included).
std::optional<std::int16_t> tint_of_mods(std::span<const ColorMod> mods) noexcept;

// The lumMod, and for a lighter tint the lumOff, that a theme tint amounts to; empty for 0.
std::vector<ColorMod> mods_of_tint(std::int16_t tint);

}  // namespace orlith_model::style
