#pragma once

#include <array>
#include <cstdint>

#include "orlith_model/style/color.h"

namespace orlith_pages {

struct IconLook;

// What a conditional-format icon looks like, the same on screen and on paper.
enum class IconShape : std::uint8_t { ArrowUp, ArrowDown, ArrowSide, Rating, Dot };

struct IconDesign {
    IconShape shape = IconShape::Dot;
    orlith_model::style::RgbTriple color;  // of an arrow or a dot
    float level = 0;                       // of a rating, 0 (empty) to 1 (full)
};

inline constexpr orlith_model::style::RgbTriple RATING_RING{0xA0, 0xA0, 0xA0};
inline constexpr orlith_model::style::RgbTriple RATING_LEVEL{0x2B, 0x7C, 0xD3};
// The icon's half height at scale 1.
inline constexpr float ICON_HALF_HEIGHT = 6;

// Red for a set's lowest icon through amber to green for its highest; an index
// past the set's last counts as the last.
IconDesign icon_design(const IconLook& icon);

struct IconPoint {
    float x = 0, y = 0;
};

// An arrow's corners around its centre, `h` its half height.
std::array<IconPoint, 3> arrow_corners(IconShape arrow, IconPoint centre, float h) noexcept;

}  // namespace orlith_pages
