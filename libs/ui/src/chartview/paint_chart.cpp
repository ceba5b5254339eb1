/*
 * Paints a chart scaled to fit a given rectangle, centred and with its proportions kept, by
 * resolving its data, rendering it to primitives in points and painting those under a narrowed
 * clip.
 */
#include "orlith_ui/chartview/paint_chart.h"

#include <algorithm>
#include <cmath>

#include "orlith_chart/chart.h"
#include "orlith_chart/resolve.h"
#include "orlith_ui/chartview/paint_prims.h"

namespace orlith_ui::chartview {

void paint_chart(gui::Painter& painter, gui::Rect rect, const orlith_model::workbook::Workbook& book,
                 std::uint32_t sheet_index, const orlith_model::features::Chart& chart) {
    using orlith_chart::render::POINTS_PER_PIXEL;
    const float w = std::max(chart.anchor.width, 1.0f) * POINTS_PER_PIXEL;
    const float h = std::max(chart.anchor.height, 1.0f) * POINTS_PER_PIXEL;
    // Pixels per point: 300 by 150 points in 600 by 600 pixels gives min(2, 4) = 2, leaving 150
    // pixels free above and below.
    const float s = std::min(rect.width() / w, rect.height() / h);
    // Zero, negative and NaN scales all end here, before the data is resolved.
    if (!(s > 0) || !std::isfinite(s)) return;
    const auto data = orlith_chart::resolve::resolve(book, sheet_index, chart);
    const auto prims = orlith_chart::render::render(chart, data, ScreenMeasure(s), w, h);
    const gui::Rect clip = painter.clip();
    painter.set_clip({{std::max(clip.min.x, rect.min.x), std::max(clip.min.y, rect.min.y)},
                      {std::min(clip.max.x, rect.max.x), std::min(clip.max.y, rect.max.y)}});
    const gui::Vec2 centre{(rect.min.x + rect.max.x) / 2, (rect.min.y + rect.max.y) / 2};
    paint_prims(painter, prims, {centre.x - w * s / 2, centre.y - h * s / 2}, s);
    painter.set_clip(clip);
}

}  // namespace orlith_ui::chartview
