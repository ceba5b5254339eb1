#include "palette.h"

#include <array>

namespace orlith_chart::resolve {
namespace {

constexpr std::array<double, 6> TINTS = {0.0, 0.4, -0.25, 0.6, -0.5, 0.2};
constexpr std::size_t FIRST_ACCENT = 4;

Rgba opaque(orlith_model::style::RgbTriple rgb) { return Rgba{rgb.r, rgb.g, rgb.b, 255}; }

}  // namespace

Rgba automatic_color(const orlith_model::style::Theme& theme, std::size_t k) {
    const std::uint32_t accent = theme.colors[FIRST_ACCENT + k % 6];
    const orlith_model::style::RgbTriple rgb{std::uint8_t(accent >> 16), std::uint8_t(accent >> 8),
                                             std::uint8_t(accent)};
    return opaque(orlith_model::style::apply_tint(rgb, TINTS[(k / 6) % TINTS.size()]));
}

std::optional<Rgba> model_color(const orlith_model::style::Theme& theme,
                                const std::optional<orlith_model::style::Color>& color) {
    if (!color) return std::nullopt;
    const auto rgb = color->resolve(theme);
    if (!rgb) return std::nullopt;
    return opaque(*rgb);
}

}  // namespace orlith_chart::resolve
