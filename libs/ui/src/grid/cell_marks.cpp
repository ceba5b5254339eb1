/*
 * Paints the marks a cell shows besides its text: data bars, conditional icons, check boxes and
 * comment corners. Each paint function works on its own from the cell's rectangle and draws
 * straight to the painter. They keep no state, so they can be called in whatever order the marks
 * should cover each other.
 */
#include "cell_marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orlith_pages/icon_design.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui::grid {

namespace {

using gui::Rgba;
using gui::Vec2;

constexpr Rgba CHECKED = Rgba::opaque(0x107C41);
constexpr Rgba UNCHECKED_FILL = Rgba::opaque(0xFFFFFF);
constexpr Rgba UNCHECKED_OUTLINE = Rgba::opaque(0x6E6E6E);
constexpr Rgba CHECK_MARK = Rgba::opaque(0xFFFFFF);
constexpr Rgba NOTE = Rgba::opaque(0xD02E2E);
constexpr Rgba THREADED = Rgba::opaque(0x8855C8);

Rgba opaque(orlith_model::style::RgbTriple c) noexcept { return {c.r, c.g, c.b, 255}; }

// Three quarters white.
std::uint8_t light(std::uint8_t c) noexcept { return static_cast<std::uint8_t>((c + 765) / 4); }

}  // namespace

void paint_data_bar(gui::Painter& painter, gui::Rect cell, const orlith_engine::cf::DataBarLook& bar) {
    // std::clamp hands a NaN back unchanged, so it is turned into an empty bar first.
    float f = std::isnan(bar.length) ? 0.0f : std::clamp(bar.length, 0.0f, 1.0f);
    // A margin of 2 stays free on each side: a cell 104 wide with length 0.5 gets a bar 50 wide.
    gui::Rect r{{cell.min.x + 2, cell.min.y + 2}, {cell.min.x + 2 + f * (cell.width() - 4), cell.max.y - 2}};
    Rgba c = opaque(bar.color);
    if (!bar.gradient) {
        painter.rect(r, c);
        return;
    }
    Rgba l{light(c.r), light(c.g), light(c.b), 255};
    // The corners run clockwise from the top left, so the colours c, l, l, c put the full colour
    // on the left edge and the light one on the right. The two triangles share a diagonal.
    painter.mesh({{r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}}, {c, l, l, c}, {0, 1, 2, 0, 2, 3}});
    painter.rect({{r.min.x + 0.5f, r.min.y + 0.5f}, {r.max.x - 0.5f, r.max.y - 0.5f}}, std::nullopt, c, 1);
}

float paint_cf_icon(gui::Painter& painter, gui::Rect cell, const orlith_engine::cf::IconLook& icon, float scale) {
    const orlith_pages::IconDesign design = orlith_pages::icon_design(icon);
    // h is half the icon's side; the box is a square of 2 * h, centred on the cell's height.
    const float h = orlith_pages::ICON_HALF_HEIGHT * scale;
    const float top = (cell.min.y + cell.max.y) / 2 - h;
    const gui::Rect box{{cell.min.x + 2, top}, {cell.min.x + 2 + 2 * h, top + 2 * h}};
    const Vec2 c{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
    switch (design.shape) {
        case orlith_pages::IconShape::ArrowUp:
        case orlith_pages::IconShape::ArrowDown:
        case orlith_pages::IconShape::ArrowSide: {
            std::vector<Vec2> corners;
            for (const auto& at : orlith_pages::arrow_corners(design.shape, {c.x, c.y}, h))
                corners.push_back({at.x, at.y});
            painter.polygon(std::move(corners), opaque(design.color));
            break;
        }
        case orlith_pages::IconShape::Rating:
            painter.ring(c, h - 0.5f, opaque(orlith_pages::RATING_RING), 1);
            // The level fills upwards from the bottom: 0.5 covers the lower half of the inner
            // height 2 * h - 4.
            painter.rect({{box.min.x + 2, box.max.y - 2 - (2 * h - 4) * design.level}, {box.max.x - 2, box.max.y - 2}},
                         opaque(orlith_pages::RATING_LEVEL), std::nullopt, 1, {1, 1, 1, 1});
            break;
        case orlith_pages::IconShape::Dot: painter.circle(c, h - 0.5f, opaque(design.color)); break;
    }
    return 15 * scale;
}

void paint_checkbox(gui::Painter& painter, gui::Rect cell, bool checked, float scale) {
    // The side is 13.2 at scale 1. The clamp stops it from shrinking below a scale of about 0.61
    // and from growing above about 1.82.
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
    // Below a scale of 0.7 the triangle stops shrinking, so its legs are never shorter than 4.2.
    float k = 6 * std::max(scale, 0.7f);
    Vec2 corner{cell.max.x, cell.min.y};
    painter.polygon({corner, {corner.x, corner.y + k}, {corner.x - k, corner.y}}, threaded ? THREADED : NOTE);
}

}  // namespace orlith_ui::grid
