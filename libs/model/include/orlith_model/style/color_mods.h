#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_model/style/color.h"

namespace orlith_model::style {

// DrawingML's colour modifiers. Values are in thousandths of a percent, as the
// files write them: lumMod 75000 keeps three quarters of the lightness; hues are in
// 60,000ths of a degree. Comp, Inv, Gray, Gamma and InvGamma carry no value.
enum class ColorModKind : std::uint8_t {
    LumMod,  // HSL lightness times the value
    LumOff,  // HSL lightness plus the value
    Tint,    // towards white in linear RGB: the value is how much of the colour stays
    Shade,   // towards black in linear RGB, likewise
    SatMod,  // HSL saturation times the value
    SatOff,
    Sat,
    Lum,
    HueMod,
    HueOff,
    Hue,
    Alpha,  // the opacity
    AlphaMod,
    AlphaOff,
    Comp,  // the hue turned half a circle
    Inv,   // each channel's complement
    Gray,
    Gamma,
    InvGamma,
    RedMod,
    RedOff,
    Red,
    GreenMod,
    GreenOff,
    Green,
    BlueMod,
    BlueOff,
    Blue,
};

// The modifiers' element names in value order; the document writes them as tags too.
inline constexpr std::string_view COLOR_MOD_NAMES[] = {
    "lumMod", "lumOff",   "tint",     "shade",   "satMod", "satOff", "sat",   "lum",     "hueMod", "hueOff",
    "hue",    "alpha",    "alphaMod", "alphaOff", "comp",  "inv",    "gray",  "gamma",   "invGamma", "redMod",
    "redOff", "red",      "greenMod", "greenOff", "green", "blueMod", "blueOff", "blue",
};

// Whether the modifier element carries a val attribute.
constexpr bool has_value(ColorModKind kind) noexcept {
    return kind < ColorModKind::Comp || kind > ColorModKind::InvGamma;
}

struct ColorMod {
    ColorModKind kind = ColorModKind::LumMod;
    std::int32_t value = 100'000;

    friend constexpr bool operator==(ColorMod, ColorMod) = default;
};

// The colour with the modifiers applied one after another, in their order; the
// alpha modifiers leave it unchanged.
RgbTriple apply_color_mods(RgbTriple rgb, std::span<const ColorMod> mods) noexcept;

// The opacity the alpha modifiers give, in their order, from fully opaque: 0 to 255.
std::uint8_t alpha_of_mods(std::span<const ColorMod> mods) noexcept;

// A colour with its modifiers under a theme: the triple and its opacity (255 opaque).
struct RgbAlpha {
    RgbTriple rgb;
    std::uint8_t alpha = 255;

    friend constexpr bool operator==(RgbAlpha, RgbAlpha) = default;
};
// None for Auto, which the caller decides.
std::optional<RgbAlpha> resolve_with_mods(Color color, std::span<const ColorMod> mods, const Theme& theme) noexcept;

// The theme tint, in thousandths, that the modifiers amount to exactly: a lone lumMod
// up to 100 % darkens, a lumMod and lumOff that add up to 100 % lightens. None for any
// other list (an empty one included).
std::optional<std::int16_t> tint_of_mods(std::span<const ColorMod> mods) noexcept;

// The lumMod, and for a lighter tint the lumOff, that a theme tint amounts to; empty for 0.
std::vector<ColorMod> mods_of_tint(std::int16_t tint);

}  // namespace orlith_model::style
