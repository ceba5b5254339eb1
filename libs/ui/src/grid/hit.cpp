/*
 * Tells what lies under a point: the zone, a header edge to resize, a freeze grip, the nearest
 * cell, and how fast a drag should scroll. The functions change nothing and expect points in
 * left-to-right layout, so a pointer in a right-to-left sheet goes through mirrored() first.
 * Distances are compared in screen points, whatever the zoom.
 */
#include "orlith_ui/grid/hit.h"

#include <algorithm>
#include <cmath>

namespace orlith_ui::grid {

Zone zone_at(const Geo& geo, gui::Vec2 p) noexcept {
    const gui::Rect& c = geo.cells;
    bool in_col_band = c.min.y - geo.col_header_height <= p.y && p.y < c.min.y;
    bool in_row_band = c.min.x - geo.row_header_width <= p.x && p.x < c.min.x;
    if (in_col_band && in_row_band) return Zone::Corner;
    // The far edges count as cells, while the header zones below have no far limit.
    if (c.min.x <= p.x && p.x <= c.max.x && c.min.y <= p.y && p.y <= c.max.y) return Zone::Cells;
    if (in_col_band && p.x >= c.min.x) return Zone::ColumnHeaders;
    if (in_row_band && p.y >= c.min.y) return Zone::RowHeaders;
    return Zone::Elsewhere;
}

gui::Vec2 mirrored(const Geo& geo, gui::Vec2 point) noexcept {
    if (!geo.rtl) return point;
    // Reflects about the middle of the grid: in a grid from 0 to 800, x = 100 becomes 700. A
    // second call restores the point.
    return {geo.rect.min.x + geo.rect.max.x - point.x, point.y};
}

std::optional<Edge> col_edge(const Geo& geo, const orlith_model::sheet::Sheet& sheet, float x) noexcept {
    auto right = [&](std::uint32_t col) { return geo.x(col) + sheet.col_width(col) * geo.scale; };
    std::uint32_t c = geo.col_at(x);
    // Just past an edge the pointer is already in the next column, so the previous one is tried
    // too. With an edge at 100, x = 103 still finds it.
    for (std::uint32_t col : {c, c > 0 ? c - 1 : 0}) {
        float at = right(col);
        if (std::abs(x - at) <= 4) return Edge{col, at};
    }
    return std::nullopt;
}

std::optional<Edge> row_edge(const Geo& geo, const orlith_model::sheet::Sheet& sheet, float y) noexcept {
    auto bottom = [&](std::uint32_t row) { return geo.y(row) + sheet.row_height(row) * geo.scale; };
    std::uint32_t r = geo.row_at(y);
    for (std::uint32_t row : {r, r > 0 ? r - 1 : 0}) {
        float at = bottom(row);
        // Rows allow 3 points to either side, one fewer than columns.
        if (std::abs(y - at) <= 3) return Edge{row, at};
    }
    return std::nullopt;
}

std::optional<Axis> freeze_handle_at(const Geo& geo, gui::Vec2 p) noexcept {
    const gui::Rect& c = geo.cells;
    float band_top = c.min.y - geo.col_header_height;
    // Only the top 0.4 of the band belongs to the grip; below that the same x can still hit a
    // column edge.
    if (std::abs(p.x - (c.min.x + geo.frozen_width)) <= 3 && band_top <= p.y &&
        p.y <= band_top + 0.4f * geo.col_header_height)
        return Axis::Columns;
    float band_left = c.min.x - geo.row_header_width;
    if (std::abs(p.y - (c.min.y + geo.frozen_height)) <= 3 && band_left <= p.x &&
        p.x <= band_left + 0.4f * geo.row_header_width)
        return Axis::Rows;
    return std::nullopt;
}

orlith_core::addr::CellRef clamped_cell(const Geo& geo, gui::Vec2 p) noexcept {
    const gui::Rect& c = geo.cells;
    // A cell area under two points across keeps its top-left cell.
    float x = std::max(std::min(p.x, c.max.x - 1), c.min.x + 1);
    float y = std::max(std::min(p.y, c.max.y - 1), c.min.y + 1);
    return geo.cell_at({x, y});
}

gui::Vec2 auto_scroll(const Geo& geo, gui::Vec2 p) noexcept {
    const gui::Rect& c = geo.cells;
    // The scroll zone is 12 points deep at the top and 24 at the bottom, and goes on outside the
    // area. For cells from 20 to 620, y = 25 gives -20 and y = 600 gives 20.
    float down = p.y < c.min.y + 12 ? -20.0f : p.y > c.max.y - 24 ? 20.0f : 0.0f;
    float across = p.x < c.min.x + 12 ? -30.0f : p.x > c.max.x - 24 ? 30.0f : 0.0f;
    return {across, down};
}

}  // namespace orlith_ui::grid
