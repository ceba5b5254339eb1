#include "cell_marks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui::grid {

namespace {

using gui::Rgba;
using gui::Vec2;

constexpr Rgba ICON_LOW = Rgba::opaque(0xD13B2F);
constexpr Rgba ICON_MIDDLE = Rgba::opaque(0xF2B82E);
constexpr Rgba ICON_HIGH = Rgba::opaque(0x2E9E4F);
constexpr Rgba ICON_PAST_SET = Rgba::opaque(0xA0A0A0);
constexpr Rgba RING = Rgba::opaque(0xA0A0A0);
constexpr Rgba LEVEL = Rgba::opaque(0x2B7CD3);
constexpr Rgba CHECKED = Rgba::opaque(0x107C41);
constexpr Rgba UNCHECKED_FILL = Rgba::opaque(0xFFFFFF);
constexpr Rgba UNCHECKED_OUTLINE = Rgba::opaque(0x6E6E6E);
constexpr Rgba CHECK_MARK = Rgba::opaque(0xFFFFFF);
constexpr Rgba NOTE = Rgba::opaque(0xD02E2E);
constexpr Rgba THREADED = Rgba::opaque(0x8855C8);

Rgba opaque(orlith_model::style::RgbTriple c) noexcept { return {c.r, c.g, c.b, 255}; }

// Three quarters white.
std::uint8_t light(std::uint8_t c) noexcept { return static_cast<std::uint8_t>((c + 765) / 4); }

// A set's size from its name's leading digit: "3Arrows", "5Rating".
std::uint32_t icon_count(const std::string& name) noexcept {
    if (name.empty() || name[0] < '0' || name[0] > '9') return 3;
    int digit = name[0] - '0';
    return digit <= 3 ? 3 : digit == 4 ? 4 : 5;
}

std::uint8_t channel(float t, float low, float high) noexcept {
    return static_cast<std::uint8_t>(std::clamp((1 - t) * low + t * high, 0.0f, 255.0f));
}

Rgba icon_color(std::uint32_t count, std::uint32_t index) noexcept {
    if (count == 3) {
        const Rgba three[] = {ICON_LOW, ICON_MIDDLE, ICON_HIGH};
        return index < 3 ? three[index] : ICON_PAST_SET;
    }
    float t = static_cast<float>(index) / static_cast<float>(count - 1);
    return {channel(t, 209, 46), channel(t, 59, 158), channel(t, 47, 79), 255};
}

}  // namespace

void paint_data_bar(gui::Painter& painter, gui::Rect cell, const orlith_engine::cf::DataBarLook& bar) {
    float f = std::isnan(bar.length) ? 0.0f : std::clamp(bar.length, 0.0f, 1.0f);
    gui::Rect r{{cell.min.x + 2, cell.min.y + 2}, {cell.min.x + 2 + f * (cell.width() - 4), cell.max.y - 2}};
    Rgba c = opaque(bar.color);
    if (!bar.gradient) {
        painter.rect(r, c);
        return;
    }
    Rgba l{light(c.r), light(c.g), light(c.b), 255};
    painter.mesh({{r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}}, {c, l, l, c}, {0, 1, 2, 0, 2, 3}});
    painter.rect({{r.min.x + 0.5f, r.min.y + 0.5f}, {r.max.x - 0.5f, r.max.y - 0.5f}}, std::nullopt, c, 1);
}

float paint_cf_icon(gui::Painter& painter, gui::Rect cell, const orlith_engine::cf::IconLook& icon, float scale) {
    std::uint32_t n = icon_count(icon.set);
    std::uint32_t i = icon.index;
    Rgba color = icon_color(n, i);
    float h = 6 * scale;
    float top = (cell.min.y + cell.max.y) / 2 - h;
    gui::Rect box{{cell.min.x + 2, top}, {cell.min.x + 2 + 2 * h, top + 2 * h}};
    Vec2 c{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
    std::string name = orlith_core::utf8::ascii_lowercase(icon.set);
    if (name.find("arrow") != std::string::npos) {
        if (i == n - 1)
            painter.polygon({{c.x, c.y - h}, {c.x + h, c.y + 0.1f * h}, {c.x - h, c.y + 0.1f * h}}, color);
        else if (i == 0)
            painter.polygon({{c.x, c.y + h}, {c.x - h, c.y - 0.1f * h}, {c.x + h, c.y - 0.1f * h}}, color);
        else
            painter.polygon({{c.x + h, c.y}, {c.x - 0.1f * h, c.y - h}, {c.x - 0.1f * h, c.y + h}}, color);
    } else if (name.find("rating") != std::string::npos || name.find("quarter") != std::string::npos) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        painter.ring(c, h - 0.5f, RING, 1);
        painter.rect({{box.min.x + 2, box.max.y - 2 - (2 * h - 4) * t}, {box.max.x - 2, box.max.y - 2}}, LEVEL,
                     std::nullopt, 1, {1, 1, 1, 1});
    } else {
        painter.circle(c, h - 0.5f, color);
    }
    return 15 * scale;
}

void paint_checkbox(gui::Painter& painter, gui::Rect cell, bool checked, float scale) {
    float side = std::clamp(11 * scale * 1.2f, 8.0f, 24.0f);
    Vec2 c{(cell.min.x + cell.max.x) / 2, (cell.min.y + cell.max.y) / 2};
    gui::Rect box{{c.x - side / 2, c.y - side / 2}, {c.x + side / 2, c.y + side / 2}};
    gui::Corners round{2, 2, 2, 2};
    if (!checked) {
        painter.rect(box, UNCHECKED_FILL, UNCHECKED_OUTLINE, 1, round);
        return;
    }
    painter.rect(box, CHECKED, CHECKED, 1, round);
    icons::paint(painter, {{box.min.x + 1.5f, box.min.y + 1.5f}, {box.max.x - 1.5f, box.max.y - 1.5f}},
                 icons::Icon::Check, CHECK_MARK);
}

void paint_comment_mark(gui::Painter& painter, gui::Rect cell, bool threaded, float scale) {
    float k = 6 * std::max(scale, 0.7f);
    Vec2 corner{cell.max.x, cell.min.y};
    painter.polygon({corner, {corner.x, corner.y + k}, {corner.x - k, corner.y}}, threaded ? THREADED : NOTE);
}

}  // namespace orlith_ui::grid
