#include "orlith_model/style/color.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_model/style/theme.h"

namespace orlith_model::style {

namespace {

// x in 0..1 to a channel: halves round away from zero; NaN gives 0.
std::uint8_t to_channel(double x) noexcept {
    return static_cast<std::uint8_t>(std::clamp(orlith_core::num::saturating_cast<int>(std::round(x * 255.0)), 0, 255));
}

double hue_to_channel(double p, double q, double t) noexcept {
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (t < 1.0 / 6.0) return (q - p) * 6.0 * t + p;
    if (t < 0.5) return q;
    if (t < 2.0 / 3.0) return (2.0 / 3.0 - t) * (q - p) * 6.0 + p;
    return p;
}

RgbTriple split_rgb(std::uint32_t value) noexcept {
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

std::optional<std::uint8_t> hex_digit(char c) noexcept {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

RgbTriple apply_tint(RgbTriple rgb, double tint) noexcept {
    if (tint == 0.0) return rgb;

    const double r = rgb.r / 255.0, g = rgb.g / 255.0, b = rgb.b / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double lightness = (max + min) * 0.5;

    double hue = 0.0, saturation = 0.0;
    if (max != min) {
        const double d = max - min;
        saturation = lightness > 0.5 ? d / (2.0 - max - min) : d / (max + min);
        // Red is tested first, so a tie with another channel takes the red formula.
        if (max == r)
            hue = (g - b) / d + (g < b ? 6.0 : 0.0);
        else if (max == g)
            hue = (b - r) / d + 2.0;
        else
            hue = (r - g) / d + 4.0;
        hue /= 6.0;
    }

    double tinted = tint < 0.0 ? (tint + 1.0) * lightness : (1.0 - tint) * lightness + tint;
    tinted = std::clamp(tinted, 0.0, 1.0);

    if (saturation == 0.0) {
        const std::uint8_t c = to_channel(tinted);
        return {c, c, c};
    }
    const double q = tinted < 0.5 ? (saturation + 1.0) * tinted : (saturation + tinted) - saturation * tinted;
    const double p = tinted * 2.0 - q;
    return {to_channel(hue_to_channel(p, q, hue + 1.0 / 3.0)), to_channel(hue_to_channel(p, q, hue)),
            to_channel(hue_to_channel(p, q, hue - 1.0 / 3.0))};
}

std::optional<RgbTriple> Color::resolve(const style::Theme& theme) const noexcept {
    switch (kind_) {
        case Kind::Auto:
            return std::nullopt;
        case Kind::Rgb:
            return split_rgb(rgb_);
        case Kind::Theme: {
            const std::uint32_t base = index_ < theme.colors.size() ? theme.colors[index_] : 0;
            return apply_tint(split_rgb(base), tint_ / 1000.0);
        }
    }
    return std::nullopt;
}

std::optional<Color> Color::from_hex(std::string_view text) noexcept {
    text = orlith_core::utf8::trim(text);
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() == 8)
        text.remove_prefix(2);  // alpha, not examined
    else if (text.size() != 6)
        return std::nullopt;

    std::uint32_t value = 0;
    for (char c : text) {
        const auto digit = hex_digit(c);
        if (!digit) return std::nullopt;
        value = value << 4 | *digit;
    }
    return Color::Rgb(value);
}

}  // namespace orlith_model::style
