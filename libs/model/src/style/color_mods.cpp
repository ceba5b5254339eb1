/*
 * Applies lists of colour modifiers to an RGB colour, and converts between such lists and a single
 * tint. Modifiers run in list order, each on the result of the one before, over floating-point
 * channels that are rounded to bytes once at the end. Colour and alpha are worked out in separate
 * passes over the same list. Depending on its kind, a modifier acts in HSL space, in linear light
 * or directly on the sRGB channels.
 */
#include "orlith_model/style/color_mods.h"

#include <algorithm>
#include <cmath>

#include "hsl.h"

namespace orlith_model::style {
namespace {

// A modifier value of 100,000 stands for 1.0, so 75,000 scales by 0.75.
constexpr double WHOLE_MOD = 100'000.0;
constexpr std::int32_t TINT_STEP = 100;  // one thousandth of tint in modifier units

// sRGB's transfer curve, channels in 0..1.
double srgb_to_linear(double c) noexcept { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double linear_to_srgb(double c) noexcept {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

struct Channels {
    double r, g, b;
};

constexpr double HUE_CIRCLE = 21'600'000.0;  // 60,000ths of a degree

// Hue offsets and settings use the raw value as an angle, so 10,800,000 is half the circle, while
// the other kinds use the amount as a fraction. Kinds not listed return before the channels are
// rewritten.
void modify_hsl(Channels& c, ColorModKind kind, double amount, std::int32_t value) noexcept {
    hsl::Hsl h = hsl::from_rgb(c.r, c.g, c.b);
    switch (kind) {
        case ColorModKind::LumMod: h.l *= amount; break;
        case ColorModKind::LumOff: h.l += amount; break;
        case ColorModKind::Lum: h.l = amount; break;
        case ColorModKind::SatMod: h.s *= amount; break;
        case ColorModKind::SatOff: h.s += amount; break;
        case ColorModKind::Sat: h.s = amount; break;
        case ColorModKind::HueMod: h.h *= amount; break;
        case ColorModKind::HueOff: h.h += value / HUE_CIRCLE; break;
        case ColorModKind::Hue: h.h = value / HUE_CIRCLE; break;
        case ColorModKind::Comp: h.h += 0.5; break;
        default: return;
    }
    // Hue is circular, so it wraps where lightness and saturation clamp: -0.25 becomes 0.75.
    h.h -= std::floor(h.h);
    if (!std::isfinite(h.h)) h.h = 0;
    h.l = std::clamp(h.l, 0.0, 1.0);
    h.s = std::clamp(h.s, 0.0, 1.0);
    hsl::to_rgb(h, c.r, c.g, c.b);
}

// Tint mixes with white, shade with black, both in linear light.
void modify_linear(Channels& c, ColorModKind kind, double amount) noexcept {
    // The amount is the share of the original colour that is kept. At 0.4, a linear value of 0.5
    // tints to 0.2 + 0.6 = 0.8 and shades to 0.2.
    amount = std::clamp(amount, 0.0, 1.0);
    for (double* channel : {&c.r, &c.g, &c.b}) {
        const double linear = srgb_to_linear(*channel);
        const double mixed = kind == ColorModKind::Tint ? linear * amount + (1.0 - amount) : linear * amount;
        *channel = std::clamp(linear_to_srgb(mixed), 0.0, 1.0);
    }
}

// One channel scaled, offset or set in linear light.
void modify_channel(double& channel, int step, double amount) noexcept {
    const double linear = srgb_to_linear(channel);
    const double changed = step == 0 ? linear * amount : step == 1 ? linear + amount : amount;
    channel = linear_to_srgb(std::clamp(changed, 0.0, 1.0));
}

void modify(Channels& c, ColorMod mod) noexcept {
    const double amount = mod.value / WHOLE_MOD;
    using K = ColorModKind;
    switch (mod.kind) {
        case K::Tint:
        case K::Shade: modify_linear(c, mod.kind, amount); return;
        // Alpha does not touch the channels; alpha_of_mods reads these kinds in its own pass.
        case K::Alpha:
        case K::AlphaMod:
        case K::AlphaOff: return;
        case K::Inv:
            for (double* channel : {&c.r, &c.g, &c.b}) *channel = 1.0 - *channel;
            return;
        case K::Gray: c.r = c.g = c.b = std::clamp(0.3 * c.r + 0.59 * c.g + 0.11 * c.b, 0.0, 1.0); return;
        case K::Gamma:
            for (double* channel : {&c.r, &c.g, &c.b}) *channel = linear_to_srgb(*channel);
            return;
        case K::InvGamma:
            for (double* channel : {&c.r, &c.g, &c.b}) *channel = srgb_to_linear(*channel);
            return;
        case K::RedMod:
        case K::RedOff:
        // The step is the distance from the channel's Mod kind: 0 scales, 1 offsets and 2 sets.
        // The enum must therefore keep Mod, Off and the plain kind adjacent and in that order for
        // each channel.
        case K::Red: modify_channel(c.r, static_cast<int>(mod.kind) - static_cast<int>(K::RedMod), amount); return;
        case K::GreenMod:
        case K::GreenOff:
        case K::Green:
            modify_channel(c.g, static_cast<int>(mod.kind) - static_cast<int>(K::GreenMod), amount);
            return;
        case K::BlueMod:
        case K::BlueOff:
        case K::Blue: modify_channel(c.b, static_cast<int>(mod.kind) - static_cast<int>(K::BlueMod), amount); return;
        default: modify_hsl(c, mod.kind, amount, mod.value); return;
    }
}

}  // namespace

// An empty list returns the input bytes untouched.
RgbTriple apply_color_mods(RgbTriple rgb, std::span<const ColorMod> mods) noexcept {
    if (mods.empty()) return rgb;
    Channels c{rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0};
    for (const ColorMod mod : mods) modify(c, mod);
    return {hsl::to_channel(c.r), hsl::to_channel(c.g), hsl::to_channel(c.b)};
}

std::uint8_t alpha_of_mods(std::span<const ColorMod> mods) noexcept {
    double alpha = 1.0;
    for (const ColorMod mod : mods) {
        const double amount = mod.value / WHOLE_MOD;
        if (mod.kind == ColorModKind::Alpha) alpha = amount;
        if (mod.kind == ColorModKind::AlphaMod) alpha *= amount;
        if (mod.kind == ColorModKind::AlphaOff) alpha += amount;
        // Clamping after each step affects later ones: 0.5 offset by 0.8 stops at 1.0, so halving
        // it then gives 0.5 rather than 0.65.
        alpha = std::clamp(alpha, 0.0, 1.0);
    }
    return hsl::to_channel(alpha);
}

// A theme colour's own tint is applied by resolve, before the modifiers. An automatic colour gives
// nullopt whatever the modifiers are.
std::optional<RgbAlpha> resolve_with_mods(Color color, std::span<const ColorMod> mods, const Theme& theme) noexcept {
    const auto rgb = color.resolve(theme);
    if (!rgb) return std::nullopt;
    return RgbAlpha{apply_color_mods(*rgb, mods), alpha_of_mods(mods)};
}

// Recognises only the two shapes that match a tint exactly, a lone LumMod or a LumMod followed by
// a LumOff that together make 100,000. Values that are not whole thousandths give nullopt, since a
// tint could not hold them, and so does an empty list.
std::optional<std::int16_t> tint_of_mods(std::span<const ColorMod> mods) noexcept {
    const auto in_steps = [](std::int32_t value) { return value % TINT_STEP == 0; };
    if (mods.size() == 1 && mods[0].kind == ColorModKind::LumMod) {
        const std::int32_t mod = mods[0].value;
        if (mod < 0 || mod > 100'000 || !in_steps(mod)) return std::nullopt;
        // A LumMod of 75,000 gives (75,000 - 100,000) / 100 = -250.
        return static_cast<std::int16_t>((mod - 100'000) / TINT_STEP);
    }
    if (mods.size() == 2 && mods[0].kind == ColorModKind::LumMod && mods[1].kind == ColorModKind::LumOff) {
        const std::int32_t mod = mods[0].value, off = mods[1].value;
        // The range of off is tested first, so the subtraction cannot overflow. A LumMod of 60,000
        // with a LumOff of 40,000 passes and gives a tint of 400.
        if (off <= 0 || off > 100'000 || mod != 100'000 - off || !in_steps(off)) return std::nullopt;
        return static_cast<std::int16_t>(off / TINT_STEP);
    }
    return std::nullopt;
}

// Writes the shapes tint_of_mods reads: -250 becomes LumMod 75,000, and 400 becomes LumMod 60,000
// with LumOff 40,000. A tint of 0 needs no modifiers.
std::vector<ColorMod> mods_of_tint(std::int16_t tint) {
    // Tints past ±1000 act as ±1000 when resolved, so they are written as those.
    const std::int32_t t = std::clamp<std::int32_t>(tint, -1000, 1000) * TINT_STEP;
    if (t < 0) return {{ColorModKind::LumMod, 100'000 + t}};
    if (t > 0) return {{ColorModKind::LumMod, 100'000 - t}, {ColorModKind::LumOff, t}};
    return {};
}

}  // namespace orlith_model::style
