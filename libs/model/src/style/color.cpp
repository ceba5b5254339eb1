/*
 * Turns a colour setting into concrete RGB bytes and parses hex text into a colour. Theme colours
 * are looked up by index, split into channels and then lightened or darkened in HSL space.
 */
#include "orlith_model/style/color.h"

#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_model/style/theme.h"
#include "hsl.h"

namespace orlith_model::style {

namespace {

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

// Negative tints scale lightness towards black and positive ones move it towards white: lightness
// 0.4 becomes 0.3 at -0.25 and 0.7 at 0.5. Zero returns early, which avoids a round trip through
// HSL.
RgbTriple apply_tint(RgbTriple rgb, double tint) noexcept {
    if (tint == 0.0) return rgb;

    hsl::Hsl c = hsl::from_rgb(rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
    c.l = std::clamp(tint < 0.0 ? (tint + 1.0) * c.l : (1.0 - tint) * c.l + tint, 0.0, 1.0);
    double r = 0, g = 0, b = 0;
    hsl::to_rgb(c, r, g, b);
    return {hsl::to_channel(r), hsl::to_channel(g), hsl::to_channel(b)};
}

// An automatic colour has no RGB of its own and gives nullopt.
std::optional<RgbTriple> Color::resolve(const style::Theme& theme) const noexcept {
    switch (kind_) {
        case Kind::Auto:
            return std::nullopt;
        case Kind::Rgb:
            return split_rgb(rgb_);
        case Kind::Theme: {
            // An index past the theme's list falls back to black, which is still tinted; tint_ is
            // in thousandths.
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
        // Each digit shifts the earlier ones up four bits, so "1F" gives 1 * 16 + 15 = 31.
        value = value << 4 | *digit;
    }
    return Color::Rgb(value);
}

}  // namespace orlith_model::style
