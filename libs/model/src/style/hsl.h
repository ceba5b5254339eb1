#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orlith_core/num.h"
#include "orlith_model/style/color.h"

// Hue, saturation and lightness of an RGB colour, each 0..1, shared by the theme
// tint and DrawingML's luminance and saturation modifiers.
namespace orlith_model::style::hsl {

struct Hsl {
    double h = 0, s = 0, l = 0;
};

// x in 0..1 to a channel: halves round away from zero; NaN gives 0.
inline std::uint8_t to_channel(double x) noexcept {
    return static_cast<std::uint8_t>(std::clamp(orlith_core::num::saturating_cast<int>(std::round(x * 255.0)), 0, 255));
}

// Channels in 0..1.
inline Hsl from_rgb(double r, double g, double b) noexcept {
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    Hsl out;
    out.l = (max + min) * 0.5;
    if (max == min) return out;
    const double d = max - min;
    out.s = out.l > 0.5 ? d / (2.0 - max - min) : d / (max + min);
    // Red is tested first, so a tie with another channel takes the red formula.
    if (max == r)
        out.h = (g - b) / d + (g < b ? 6.0 : 0.0);
    else if (max == g)
        out.h = (b - r) / d + 2.0;
    else
        out.h = (r - g) / d + 4.0;
    out.h /= 6.0;
    return out;
}

inline double hue_to_channel(double p, double q, double t) noexcept {
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (t < 1.0 / 6.0) return (q - p) * 6.0 * t + p;
    if (t < 0.5) return q;
    if (t < 2.0 / 3.0) return (2.0 / 3.0 - t) * (q - p) * 6.0 + p;
    return p;
}

// Channels in 0..1, written into r, g and b.
inline void to_rgb(const Hsl& c, double& r, double& g, double& b) noexcept {
    if (c.s == 0.0) {
        r = g = b = c.l;
        return;
    }
    const double q = c.l < 0.5 ? (c.s + 1.0) * c.l : (c.s + c.l) - c.s * c.l;
    const double p = c.l * 2.0 - q;
    r = hue_to_channel(p, q, c.h + 1.0 / 3.0);
    g = hue_to_channel(p, q, c.h);
    b = hue_to_channel(p, q, c.h - 1.0 / 3.0);
}

}  // namespace orlith_model::style::hsl
