#pragma once

#include <cstdint>

namespace orlith_pdf {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) noexcept = default;
};

// How opaque fills (PDF's /ca) and strokes (/CA) are: 0 clear to 255 opaque.
struct Opacity {
    std::uint8_t fill = 255, stroke = 255;
    friend constexpr bool operator==(Opacity, Opacity) noexcept = default;
};

// Points from the page's top-left corner, y downwards.
struct Point {
    float x = 0, y = 0;
};

struct Stroke {
    Rgb color;
    float width = 0;  // points; one not above 0 draws the thinnest line
};

}  // namespace orlith_pdf
