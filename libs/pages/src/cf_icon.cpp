/*
 * Draws a small icon at the left of a rectangle, centred vertically, as a filled arrow, a ring
 * with a level bar, or a dot, with every size proportional to `k`.
 */
#include <array>

#include "orlith_pages/icon_design.h"
#include "orlith_pages/look.h"
#include "orlith_pages/paint_cells.h"

namespace orlith_pages {

void draw_cf_icon(orlith_pdf::Page& page, const Block::Rect& rect, const IconLook& icon, float k) {
    const IconDesign design = icon_design(icon);
    const float h = ICON_HALF_HEIGHT * k;
    const IconPoint c{rect.x + 2 * k + h, rect.y + rect.h / 2};
    switch (design.shape) {
        case IconShape::ArrowUp:
        case IconShape::ArrowDown:
        case IconShape::ArrowSide: {
            std::array<orlith_pdf::Point, 3> corners;
            const auto at = arrow_corners(design.shape, c, h);
            for (std::size_t i = 0; i < corners.size(); ++i) corners[i] = {at[i].x, at[i].y};
            page.polygon(corners, to_pdf(design.color), std::nullopt);
            break;
        }
        case IconShape::Rating: {
            // The bar grows up from the bottom: with h 5, k 1 and level 0.5 the track is 6 high
            // and the bar covers the 3 below the centre.
            const float level = design.level * (2 * h - 4 * k);
            // The smaller radius keeps the ring's outer edge within `h`.
            page.circle(std::nullopt, orlith_pdf::Stroke{to_pdf(RATING_RING), 0.75f * k}, c.x, c.y, h - 0.5f * k);
            page.fill_rect(to_pdf(RATING_LEVEL), c.x - h + 2 * k, c.y + h - 2 * k - level, 2 * h - 4 * k, level);
            break;
        }
        case IconShape::Dot: page.circle(to_pdf(design.color), std::nullopt, c.x, c.y, h - 0.5f * k); break;
    }
}

}  // namespace orlith_pages
