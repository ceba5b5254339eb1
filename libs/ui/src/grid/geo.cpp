/*
 * Maps rows and columns to screen positions and back. Geo::make measures the headings, outline
 * gutters, frozen part and the cell area left over, and Geo::paged replaces the scale and drops
 * the frozen part for a page layout. x and y turn a line into a coordinate and col_at and row_at
 * reverse that, all from the same origin, scroll and scale. Scroll and line offsets are in
 * unscaled sheet units, while rectangles and frozen sizes are in screen units.
 */
#include "orlith_ui/grid/geo.h"

#include <algorithm>
#include <cmath>

namespace orlith_ui::grid {

namespace {

using orlith_model::sheet::COL_COUNT;
using orlith_model::sheet::LineIndex;
using orlith_model::sheet::ROW_COUNT;

// Documents may hold a zoom of 0.
float clamped_zoom(std::uint16_t percent) noexcept { return std::clamp(percent / 100.0f, 0.1f, 4.0f); }

float offset(const LineIndex& index, std::uint32_t line) noexcept {
    return static_cast<float>(index.start_of(line));
}

int decimal_digits(std::uint32_t n) noexcept {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// One step per level, one more for the extra level button, and a margin: two levels at `u` 15 take
// 48. Without levels the band vanishes.
float outline_band(std::uint8_t levels, float u) noexcept {
    return levels > 0 ? u * static_cast<float>(levels + 1) + 3 : 0;
}

// Screen position of a line's leading edge along one axis.
float position(const LineIndex& index, std::uint32_t line, float origin, std::uint32_t frozen, float frozen_size,
               float scroll, float scale) noexcept {
    // Frozen lines ignore the scroll. Others start after the frozen part: with 20 units frozen at
    // scale 0.8 (16 on screen), a line at offset 60 scrolled by 10 lies 16 + (60 - 20 - 10) * 0.8
    // = 40 past the origin.
    if (line < frozen) return origin + offset(index, line) * scale;
    return origin + frozen_size + (offset(index, line) - offset(index, frozen) - scroll) * scale;
}

std::uint32_t line_under(const LineIndex& index, float coord, float origin, std::uint32_t frozen, float frozen_size,
                         float scroll, float scale) noexcept {
    float p = (coord - origin) / scale;
    float frozen_units = frozen_size / scale;
    if (p < frozen_units) return p > 0 ? index.line_at(p) : 0;
    float q = p - frozen_units + scroll + offset(index, frozen);
    return q > 0 ? index.line_at(q) : 0;
}

}  // namespace

Geo Geo::make(const orlith_model::sheet::Sheet& sheet, gui::Rect rect, float scroll_x, float scroll_y) {
    AxisLines row_lines = shared_axis_lines(sheet.rows, ROW_COUNT, sheet.default_row_height);
    AxisLines col_lines = shared_axis_lines(sheet.cols, COL_COUNT, sheet.default_col_width);
    Geo g{.row_outline = row_lines.outline,
          .col_outline = col_lines.outline,
          .rows = row_lines.index,
          .cols = col_lines.index,
          .rect = rect,
          .cells = rect,
          .scroll_x = scroll_x,
          .scroll_y = scroll_y,
          .page = std::nullopt};
    float zoom = clamped_zoom(sheet.zoom);
    // Headings stop shrinking at 75%, so at 50% zoom the column heading is round(0.75 * 21) = 16
    // high.
    float header_zoom = std::max(0.75f, zoom);
    g.col_header_height = sheet.show_headings ? std::round(header_zoom * 21) : 0;
    g.scale = 0.8f * zoom;
    if (sheet.show_headings) {
        // Estimates the last row in view, with 200 units to spare, so that the heading is wide
        // enough for its number. Three digits at 100% zoom take 3 * 7 + 14 = 35. The whole
        // rectangle's height is used because the cell area is not known yet.
        double p = static_cast<double>(rect.height() / g.scale) + scroll_y + 200;
        std::uint32_t last = p > 0 ? g.rows->line_at(p) : 0;
        int digits = std::max(2, decimal_digits(last + 1));
        g.row_header_width = std::round(header_zoom * static_cast<float>(digits * 7 + 14));
    }
    if (sheet.freeze) {
        // Capped so that a freeze larger than the sheet cannot index past its lines.
        g.frozen_rows = std::min(sheet.freeze->first, ROW_COUNT);
        g.frozen_cols = std::min(sheet.freeze->second, COL_COUNT);
    }
    // Needs the scale set above, since frozen sizes are kept in screen units.
    g.frozen_height = offset(*g.rows, g.frozen_rows) * g.scale;
    g.frozen_width = offset(*g.cols, g.frozen_cols) * g.scale;
    float u = std::round(header_zoom * 15);
    std::uint8_t row_levels = g.row_outline->max_level;
    std::uint8_t col_levels = g.col_outline->max_level;
    g.row_gutter = outline_band(row_levels, u);
    g.col_gutter = outline_band(col_levels, u);
    // The level buttons need a corner to sit in.
    if (row_levels > 0 && g.col_header_height == 0) g.col_gutter = std::max(g.col_gutter, u + 3);
    if (col_levels > 0 && g.row_header_width == 0) g.row_gutter = std::max(g.row_gutter, u + 3);
    // Comes after the gutters have their final widths, because x, y and the reverse lookups all
    // measure from this corner.
    g.cells = gui::Rect{{rect.min.x + g.row_gutter + g.row_header_width, rect.min.y + g.col_gutter + g.col_header_height},
                        rect.max};
    // Merely recorded: positions from this Geo still run left to right, and editor_box mirrors its
    // result itself.
    g.rtl = sheet.right_to_left;
    return g;
}

Geo Geo::paged(const orlith_model::sheet::Sheet& sheet, gui::Rect rect,
                orlith_core::Shared<orlith_pages::PageGrid> page_grid, float scroll_x, float scroll_y) {
    Geo g = make(sheet, rect, scroll_x, scroll_y);
    // make has already sized the headings with the ordinary scale, and they stay as they are. The
    // print scale is read before the grid is moved away below.
    g.scale = paged_scale(sheet, page_grid->scale);
    g.page = std::move(page_grid);
    // Page layout scrolls as a whole, so no line is held in place.
    g.frozen_rows = g.frozen_cols = 0;
    g.frozen_width = g.frozen_height = 0;
    return g;
}

float paged_scale(const orlith_model::sheet::Sheet& sheet, float print_scale) noexcept {
    // clamp would let NaN through, so it is replaced by 1 first. A print scale of 0.5 at 100% zoom
    // gives 1 * 0.8 * 0.5 = 0.4.
    const float print = std::isnan(print_scale) ? 1.0f : std::clamp(print_scale, 0.1f, 4.0f);
    return std::max(clamped_zoom(sheet.zoom) * 0.8f * print, 0.001f);
}

float Geo::x(std::uint32_t col) const noexcept {
    if (page) return cells.min.x + static_cast<float>((*page)->col_x(col) - scroll_x) * scale;
    return position(*cols, col, cells.min.x, frozen_cols, frozen_width, scroll_x, scale);
}

float Geo::y(std::uint32_t row) const noexcept {
    if (page) return cells.min.y + static_cast<float>((*page)->row_y(row) - scroll_y) * scale;
    return position(*rows, row, cells.min.y, frozen_rows, frozen_height, scroll_y, scale);
}

std::uint32_t Geo::col_at(float x) const noexcept {
    if (page) return (*page)->col_at(static_cast<double>((x - cells.min.x) / scale) + scroll_x);
    return line_under(*cols, x, cells.min.x, frozen_cols, frozen_width, scroll_x, scale);
}

std::uint32_t Geo::row_at(float y) const noexcept {
    if (page) return (*page)->row_at(static_cast<double>((y - cells.min.y) / scale) + scroll_y);
    return line_under(*rows, y, cells.min.y, frozen_rows, frozen_height, scroll_y, scale);
}

orlith_core::addr::CellRef Geo::cell_at(gui::Vec2 pos) const noexcept { return {row_at(pos.y), col_at(pos.x)}; }

gui::Rect Geo::cell_rect(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col) const noexcept {
    gui::Vec2 top_left{x(col), y(row)};
    // The far corner adds the cell's own size rather than asking for the next line's position, so
    // it also works for the last row and column.
    return {top_left, {top_left.x + sheet.col_width(col) * scale, top_left.y + sheet.row_height(row) * scale}};
}

gui::Rect Geo::range_rect(const orlith_model::sheet::Sheet& sheet, const orlith_core::addr::RangeRef& range) const noexcept {
    // `start` must be the top left cell and `end` the bottom right, as the corners are not sorted
    // here.
    return {cell_rect(sheet, range.start.row, range.start.col).min, cell_rect(sheet, range.end.row, range.end.col).max};
}

// Gives the panes a range reaches into, not the range's own rectangle. With one row and two
// columns frozen, a range over rows 0 to 2 and columns 0 to 2 meets four panes, while rows 4 to 8
// of column 1 meet one. With nothing frozen the single pane is the whole cell area.
std::vector<gui::Rect> Geo::range_panes(const orlith_core::addr::RangeRef& range) const {
    struct Span {
        float from, to;
    };
    std::vector<Span> across, down;
    if (range.start.col < frozen_cols) across.push_back({cells.min.x, cells.min.x + frozen_width});
    if (range.end.col >= frozen_cols) across.push_back({cells.min.x + frozen_width, cells.max.x});
    if (range.start.row < frozen_rows) down.push_back({cells.min.y, cells.min.y + frozen_height});
    if (range.end.row >= frozen_rows) down.push_back({cells.min.y + frozen_height, cells.max.y});
    std::vector<gui::Rect> panes;
    for (Span v : down)
        for (Span h : across) panes.push_back({{h.from, v.from}, {h.to, v.to}});
    return panes;
}

std::uint32_t freeze_boundary(const Geo& geo, Axis axis, gui::Vec2 point) noexcept {
    bool rows = axis == Axis::Rows;
    float at = rows ? point.y : point.x;
    float min = rows ? geo.cells.min.y : geo.cells.min.x;
    float max = rows ? geo.cells.max.y : geo.cells.max.x;
    std::uint32_t last = rows ? ROW_COUNT - 1 : COL_COUNT - 1;
    if (at <= min) return 0;
    std::uint32_t c = rows ? geo.row_at(at) : geo.col_at(at);
    std::uint32_t next = std::min(c + 1, last);
    float left = rows ? geo.y(c) : geo.x(c);
    float right = rows ? geo.y(next) : geo.x(next);
    // Leaves 40 screen units for the part that still scrolls. If nothing remains beyond that, no
    // line can be frozen.
    float room = (max - min - 40) / geo.scale;
    if (!(room > 0)) return 0;
    // Snaps to the nearer edge: in a line from 100 to 150, a pointer at 130 is 30 from the start
    // and 20 from the end, so the line itself is frozen too. A tie keeps it out.
    std::uint32_t boundary = at - left > right - at ? c + 1 : c;
    // Frozen lines are counted from the sheet's start, so the line that `room` reaches bounds how
    // many fit.
    std::uint32_t limit = (rows ? *geo.rows : *geo.cols).line_at(room);
    return std::min({boundary, limit, last});
}

std::optional<gui::Rect> validation_arrow(const orlith_model::sheet::Sheet& sheet, const Geo& geo, std::uint32_t row,
                                          std::uint32_t col) noexcept {
    auto covers = [&](const orlith_core::addr::RangeRef& r) {
        return r.start.row <= row && row <= r.end.row && r.start.col <= col && col <= r.end.col;
    };
    // The first rule covering the cell decides, even if a later one would show a list.
    auto rule = std::ranges::find_if(sheet.validations, [&](const auto& v) { return std::ranges::any_of(v.ranges, covers); });
    if (rule == sheet.validations.end() || rule->kind != orlith_model::features::ValidationKind::List ||
        !rule->in_cell_dropdown)
        return std::nullopt;
    gui::Rect r = geo.cell_rect(sheet, row, col);
    // A scrolled cell whose right edge has slid under the frozen columns shows no arrow. The next
    // line tests the bottom edge the same way.
    bool right_shows = geo.frozen_cols == 0 || col < geo.frozen_cols || r.max.x > geo.cells.min.x + geo.frozen_width;
    bool bottom_shows = geo.frozen_rows == 0 || row < geo.frozen_rows || r.max.y > geo.cells.min.y + geo.frozen_height;
    if (!right_shows || !bottom_shows) return std::nullopt;
    // The arrow is a square just outside the cell's right edge, level with its bottom: a row 16
    // high gives 16 and one 30 high gives 22.
    float side = std::clamp(r.height(), 14.0f, 22.0f);
    return gui::Rect{{r.max.x + 1, r.max.y - side}, {r.max.x + 1 + side, r.max.y}};
}

}  // namespace orlith_ui::grid
