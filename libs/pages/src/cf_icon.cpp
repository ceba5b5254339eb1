#include <algorithm>
#include <cctype>
#include <string>

#include "orlith_pages/paint_cells.h"

namespace orlith_pages {

namespace {

using orlith_pdf::Point;
using orlith_pdf::Rgb;

constexpr Rgb ICON_LOW{0xD1, 0x3B, 0x2F}, ICON_MIDDLE{0xF2, 0xB8, 0x2E}, ICON_HIGH{0x2E, 0x9E, 0x4F};
constexpr Rgb ICON_PAST_SET{0xA0, 0xA0, 0xA0}, RATING_RING{0xA0, 0xA0, 0xA0}, RATING_LEVEL{0x2B, 0x7C, 0xD3};

// A set's size from its name's leading digit: "3Arrows", "5Rating".
std::uint32_t icons_in_set(const std::string& name) noexcept {
    if (name.empty() || name[0] < '0' || name[0] > '9') return 3;
    const int digit = name[0] - '0';
    return digit <= 3 ? 3 : digit == 4 ? 4 : 5;
}

std::uint8_t icon_channel(float t, float low, float high) noexcept {
    return static_cast<std::uint8_t>(std::clamp((1 - t) * low + t * high, 0.0f, 255.0f));
}

// Red for the lowest icon through amber to green for the highest.
Rgb icon_rgb(std::uint32_t count, std::uint32_t index) noexcept {
    if (count == 3) {
        const Rgb three[] = {ICON_LOW, ICON_MIDDLE, ICON_HIGH};
        return index < 3 ? three[index] : ICON_PAST_SET;
    }
    const float t = static_cast<float>(index) / static_cast<float>(count - 1);
    return {icon_channel(t, 209, 46), icon_channel(t, 59, 158), icon_channel(t, 47, 79)};
}

bool names(const std::string& set, std::string_view word) {
    std::string lower = set;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

void draw_cf_icon(orlith_pdf::Page& page, const Block::Rect& rect, const IconLook& icon, float k) {
    const std::uint32_t n = icons_in_set(icon.set);
    const std::uint32_t i = std::min(icon.index, n - 1);
    const Rgb color = icon_rgb(n, i);
    const float h = 6 * k;
    const Point c{rect.x + 2 * k + h, rect.y + rect.h / 2};
    if (names(icon.set, "arrow")) {
        const float tip = 0.1f * h;
        const Point up[] = {{c.x, c.y - h}, {c.x + h, c.y + tip}, {c.x - h, c.y + tip}};
        const Point down[] = {{c.x, c.y + h}, {c.x - h, c.y - tip}, {c.x + h, c.y - tip}};
        const Point side[] = {{c.x + h, c.y}, {c.x - tip, c.y - h}, {c.x - tip, c.y + h}};
        page.polygon(i == n - 1 ? up : i == 0 ? down : side, color, std::nullopt);
    } else if (names(icon.set, "rating") || names(icon.set, "quarter")) {
        const float level = static_cast<float>(i) / static_cast<float>(n - 1) * (2 * h - 4 * k);
        page.circle(std::nullopt, orlith_pdf::Stroke{RATING_RING, 0.75f * k}, c.x, c.y, h - 0.5f * k);
        page.fill_rect(RATING_LEVEL, c.x - h + 2 * k, c.y + h - 2 * k - level, 2 * h - 4 * k, level);
    } else {
        page.circle(color, std::nullopt, c.x, c.y, h - 0.5f * k);
    }
}

}  // namespace orlith_pages
