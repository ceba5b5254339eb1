/*
 * Turns a conditional icon into something drawable: a colour, a shape and a level from 0 to 1,
 * plus the corner points of an arrow. The set's size is read from its name first, because the
 * colour and the level are both the index's position within that size.
 */
#include "orlith_pages/icon_design.h"

#include <algorithm>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_pages/cond_look.h"

namespace orlith_pages {

namespace {

using orlith_model::style::RgbTriple;

constexpr RgbTriple ICON_LOW{0xD1, 0x3B, 0x2F}, ICON_MIDDLE{0xF2, 0xB8, 0x2E}, ICON_HIGH{0x2E, 0x9E, 0x4F};

// A set's size from its name's leading digit: "3Arrows", "5Rating".
std::uint32_t icons_in_set(const std::string& name) noexcept {
    // The result stays within 3 to 5, so the divisions by count - 1 further down never meet zero.
    if (name.empty() || name[0] < '0' || name[0] > '9') return 3;
    const int digit = name[0] - '0';
    return digit <= 3 ? 3 : digit == 4 ? 4 : 5;
}

std::uint8_t blended_channel(float t, float low, float high) noexcept {
    return static_cast<std::uint8_t>(std::clamp((1 - t) * low + t * high, 0.0f, 255.0f));
}

RgbTriple icon_rgb(std::uint32_t count, std::uint32_t index) noexcept {
    if (count == 3) return index == 0 ? ICON_LOW : index == 1 ? ICON_MIDDLE : ICON_HIGH;
    // For index 1 of 5, t is 0.25 and red becomes 0.75 * 209 + 0.25 * 46 = 168.25, stored as 168.
    const float t = static_cast<float>(index) / static_cast<float>(count - 1);
    return {blended_channel(t, ICON_LOW.r, ICON_HIGH.r), blended_channel(t, ICON_LOW.g, ICON_HIGH.g),
            blended_channel(t, ICON_LOW.b, ICON_HIGH.b)};
}

}  // namespace

IconDesign icon_design(const IconLook& icon) {
    const std::uint32_t n = icons_in_set(icon.set);
    // An index past the end becomes the set's last icon, which keeps the level at 1 or below.
    const std::uint32_t i = std::min(icon.index, n - 1);
    const std::string name = orlith_core::utf8::ascii_lowercase(icon.set);
    IconDesign design;
    design.color = icon_rgb(n, i);
    // A name that matches neither test keeps the shape IconDesign starts with.
    if (name.find("arrow") != std::string::npos)
        design.shape = i == n - 1 ? IconShape::ArrowUp : i == 0 ? IconShape::ArrowDown : IconShape::ArrowSide;
    else if (name.find("rating") != std::string::npos || name.find("quarter") != std::string::npos)
        design.shape = IconShape::Rating;
    design.level = static_cast<float>(i) / static_cast<float>(n - 1);
    return design;
}

std::array<IconPoint, 3> arrow_corners(IconShape arrow, IconPoint c, float h) noexcept {
    // The base lies a tenth of h beyond the centre, on the side away from the tip.
    const float tip = 0.1f * h;
    switch (arrow) {
        case IconShape::ArrowUp: return {{{c.x, c.y - h}, {c.x + h, c.y + tip}, {c.x - h, c.y + tip}}};
        case IconShape::ArrowDown: return {{{c.x, c.y + h}, {c.x - h, c.y - tip}, {c.x + h, c.y - tip}}};
        default: return {{{c.x + h, c.y}, {c.x - tip, c.y - h}, {c.x - tip, c.y + h}}};
    }
}

}  // namespace orlith_pages
