/*
 * Picks the colours of chart series and points from the workbook theme. style_color maps a chart
 * style number to a column of eight, then either spreads shades of one colour through monochrome
 * or falls back to automatic_color. model_color handles colours set explicitly in the model and
 * returns none where there is nothing to use, so that callers can supply their own default.
 */
#include "palette.h"

#include <algorithm>
#include <array>

namespace orlith_chart::resolve {
namespace {

constexpr std::array<double, 6> TINTS = {0.0, 0.4, -0.25, 0.6, -0.5, 0.2};
constexpr std::size_t FIRST_ACCENT = 4;
constexpr std::size_t DARK_1 = 1;
constexpr std::uint32_t STYLES_IN_A_ROW = 8;
constexpr std::uint32_t LAST_STYLE = 48;
// A monochrome style runs from this shade of its colour to the same tint.
constexpr double MONOCHROME_SPAN = 0.5;
// Dark 1 lightened to a mid grey before the shades are spread around it.
constexpr double GREY_TINT = 0.5;

Rgba opaque(orlith_model::style::RgbTriple rgb) { return Rgba{rgb.r, rgb.g, rgb.b, 255}; }

// Unpacks 0xRRGGBB; the narrowing casts drop the higher bits.
orlith_model::style::RgbTriple triple(std::uint32_t rgb) {
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
}

// Shades of one colour for `count` series, darkest first, the middle one the colour itself.
Rgba monochrome(orlith_model::style::RgbTriple base, std::size_t k, std::size_t count) {
    if (count < 2) return opaque(base);
    // Three series get tints -0.5, 0 and 0.5; two get -0.5 and 0.5. The early return for fewer
    // than two avoids a division by zero here.
    const double step = 2 * MONOCHROME_SPAN / static_cast<double>(count - 1);
    const double tint = -MONOCHROME_SPAN + step * static_cast<double>(std::min(k, count - 1));
    return opaque(orlith_model::style::apply_tint(base, tint));
}

}  // namespace

Rgba automatic_color(const orlith_model::style::Theme& theme, std::size_t k) {
    const auto rgb = triple(theme.colors[FIRST_ACCENT + k % 6]);
    // k = 8 gives the third accent with tint 0.4. The pairs repeat from k = 36.
    return opaque(orlith_model::style::apply_tint(rgb, TINTS[(k / 6) % TINTS.size()]));
}

Rgba style_color(const orlith_model::style::Theme& theme, std::uint32_t format_style, std::size_t k, std::size_t count) {
    if (format_style < 1 || format_style > LAST_STYLE) return automatic_color(theme, k);
    const std::uint32_t column = (format_style - 1) % STYLES_IN_A_ROW;
    if (column == 1) return automatic_color(theme, k);
    if (column == 0)
        return monochrome(orlith_model::style::apply_tint(triple(theme.colors[DARK_1]), GREY_TINT), k, count);
    // Columns 2 to 7 map to theme entries 4 to 9: style 3 uses entry 4 and style 8 uses entry 9.
    return monochrome(triple(theme.colors[FIRST_ACCENT + column - 2]), k, count);
}

std::optional<Rgba> model_color(const orlith_model::style::Theme& theme,
                                const std::optional<orlith_model::style::Color>& color,
                                std::span<const orlith_model::style::ColorMod> mods) {
    if (!color) return std::nullopt;
    const auto seen = orlith_model::style::resolve_with_mods(*color, mods, theme);
    if (!seen) return std::nullopt;
    return Rgba{seen->rgb.r, seen->rgb.g, seen->rgb.b, seen->alpha};
}

}  // namespace orlith_chart::resolve
