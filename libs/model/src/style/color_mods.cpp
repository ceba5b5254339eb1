#include "orlith_model/style/color_mods.h"

#include <algorithm>
#include <cmath>

#include "hsl.h"

namespace orlith_model::style {
namespace {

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

void modify_hsl(Channels& c, ColorModKind kind, double amount) noexcept {
    hsl::Hsl h = hsl::from_rgb(c.r, c.g, c.b);
    if (kind == ColorModKind::LumMod) h.l *= amount;
    if (kind == ColorModKind::LumOff) h.l += amount;
    if (kind == ColorModKind::SatMod) h.s *= amount;
    h.l = std::clamp(h.l, 0.0, 1.0);
    h.s = std::clamp(h.s, 0.0, 1.0);
    hsl::to_rgb(h, c.r, c.g, c.b);
}

// Tint mixes with white, shade with black, both in linear light.
void modify_linear(Channels& c, ColorModKind kind, double amount) noexcept {
    amount = std::clamp(amount, 0.0, 1.0);
    for (double* channel : {&c.r, &c.g, &c.b}) {
        const double linear = srgb_to_linear(*channel);
        const double mixed = kind == ColorModKind::Tint ? linear * amount + (1.0 - amount) : linear * amount;
        *channel = std::clamp(linear_to_srgb(mixed), 0.0, 1.0);
    }
}

}  // namespace

RgbTriple apply_color_mods(RgbTriple rgb, std::span<const ColorMod> mods) noexcept {
    if (mods.empty()) return rgb;
    Channels c{rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0};
    for (const ColorMod mod : mods) {
        const double amount = mod.value / WHOLE_MOD;
        if (mod.kind == ColorModKind::Tint || mod.kind == ColorModKind::Shade)
            modify_linear(c, mod.kind, amount);
        else
            modify_hsl(c, mod.kind, amount);
    }
    return {hsl::to_channel(c.r), hsl::to_channel(c.g), hsl::to_channel(c.b)};
}

std::optional<std::int16_t> tint_of_mods(std::span<const ColorMod> mods) noexcept {
    const auto in_steps = [](std::int32_t value) { return value % TINT_STEP == 0; };
    if (mods.size() == 1 && mods[0].kind == ColorModKind::LumMod) {
        const std::int32_t mod = mods[0].value;
        if (mod < 0 || mod > 100'000 || !in_steps(mod)) return std::nullopt;
        return static_cast<std::int16_t>((mod - 100'000) / TINT_STEP);
    }
    if (mods.size() == 2 && mods[0].kind == ColorModKind::LumMod && mods[1].kind == ColorModKind::LumOff) {
        const std::int32_t mod = mods[0].value, off = mods[1].value;
        if (off <= 0 || off > 100'000 || mod != 100'000 - off || !in_steps(off)) return std::nullopt;
        return static_cast<std::int16_t>(off / TINT_STEP);
    }
    return std::nullopt;
}

std::vector<ColorMod> mods_of_tint(std::int16_t tint) {
    // Tints past ±1000 act as ±1000 when resolved, so they are written as those.
    const std::int32_t t = std::clamp<std::int32_t>(tint, -1000, 1000) * TINT_STEP;
    if (t < 0) return {{ColorModKind::LumMod, 100'000 + t}};
    if (t > 0) return {{ColorModKind::LumMod, 100'000 - t}, {ColorModKind::LumOff, t}};
    return {};
}

}  // namespace orlith_model::style
