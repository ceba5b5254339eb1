#include "orlith_ui/grid/scrollbars.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

using orlith_model::sheet::COL_COUNT;
using orlith_model::sheet::ROW_COUNT;

constexpr float MIN_THUMB = 24;
constexpr float THUMB_INSET = 3;
constexpr float RADIUS = 4;
constexpr std::uint32_t MARGIN_LINES = 10;
constexpr std::uint32_t MIN_ROWS = 100;
constexpr std::uint32_t MIN_COLS = 26;

// The bar as a screen reader sees it: its position in points of the sheet.
void report_bar(gui::Context& ctx, std::string_view name, gui::Rect track, float value, float maximum) {
    if (!ctx.a11y) return;
    a11y::report(ctx,
                 {.role = a11y::Role::ScrollBar,
                  .name = std::string(name),
                  .range = a11y::Range{value, 0, maximum},
                  .bounds = a11y::bounds(ctx, track)},
                 name);
}

// The last line a bar's range reaches: ten past the used part, at least `least`.
std::uint32_t extent_line(std::optional<std::uint32_t> last_used, std::uint32_t least, std::uint32_t count) {
    if (!last_used) return least;
    const std::uint64_t line = std::uint64_t{*last_used} + MARGIN_LINES;
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(line, least, count - 1));
}

// The range frozen when a thumb drag starts, so the mapping holds while the content changes under it.
float held_range(gui::Context& ctx, const std::string& id, const gui::Response& response, float range) {
    if (response.drag_started) ctx.memory.temp<float>(id) = range;
    if (!response.dragged) return range;
    return ctx.memory.temp<float>(id, range);
}

float thumb_length(float track, float page, float range) {
    return std::min(track, std::max(std::min(track, MIN_THUMB), track * page / std::max(page + range, 1e-6f)));
}

gui::Rgba thumb_color(const gui::Response& response, const theme::Tokens& tokens) {
    return response.hovered || response.dragged ? tokens.text_muted : tokens.text_faint;
}

}  // namespace

void vertical_scrollbar(SheetApp& app, gui::Context& ctx, gui::Painter& painter, float left, float right,
                        const Geo& geo, const orlith_model::sheet::Sheet& sheet, float limit_y,
                        const theme::Tokens& tokens) {
    const float top = geo.cells.min.y + geo.frozen_height;
    const gui::Rect track{{left, top}, {right, geo.cells.max.y}};
    const float h = track.height();
    if (!(h > 0) || !(track.width() > 0)) return;
    const float v = h / geo.scale;
    const float y = app.view().scroll_y;
    const auto used = sheet.used_range();
    const std::uint32_t e = extent_line(used ? std::optional(used->end.row) : std::nullopt, MIN_ROWS, ROW_COUNT);
    const double content = geo.page ? (*geo.page)->row_y(e) : sheet.row_top(e) - sheet.row_top(geo.frozen_rows);
    float max = std::clamp(std::max(static_cast<float>(content) - v, y), 0.0f, std::max(limit_y, 0.0f));

    const gui::Response response = gui::Response::sense(ctx, "grid.vscroll", track);
    max = held_range(ctx, "grid.vscroll.extent", response, max);
    report_bar(ctx, "Vertical", track, y, max);
    const float length = thumb_length(h, v, max);
    const float free = h - length;
    const float d = max > 0 ? std::clamp(y / max, 0.0f, 1.0f) * free : 0;

    painter.rect(track, tokens.scroll_track);
    const float thumb_top = top + d;
    painter.rect({{left + THUMB_INSET, thumb_top},
                  {left + THUMB_INSET + std::max(track.width() - 2 * THUMB_INSET, 0.0f), thumb_top + length}},
                 thumb_color(response, tokens), std::nullopt, 1, {RADIUS, RADIUS, RADIUS, RADIUS});

    float next = y;
    if (response.dragged && free > 0) {
        next = y + response.drag_delta.y / free * max;
    } else if (response.clicked && response.pointer) {
        if (response.pointer->y < thumb_top) next = y - v;
        if (response.pointer->y > thumb_top + length) next = y + v;
    }
    if (response.hovered) next -= ctx.input.scroll_y / geo.scale;
    next = std::clamp(next, 0.0f, max);
    if (next == y) return;
    if (SheetView* view = app.view_mut()) view->scroll_y = next;
    ctx.request_repaint();
}

void horizontal_scrollbar(SheetApp& app, gui::Context& ctx, gui::Painter& painter, gui::Rect rect,
                          const theme::Tokens& tokens) {
    if (!(rect.width() > 0) || !(rect.height() > 0) || !app.last_geo) return;
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc ? doc->wb->sheet(static_cast<std::size_t>(doc->wb->active_sheet)) : nullptr;
    if (sheet == nullptr) return;
    const Geo& geo = *app.last_geo;
    const float page = std::max((geo.cells.width() - geo.frozen_width) / geo.scale, 0.0f);
    const auto used = sheet->used_range();
    const std::uint32_t col = extent_line(used ? std::optional(used->end.col) : std::nullopt, MIN_COLS, COL_COUNT);
    const double extent = geo.page ? (*geo.page)->col_x(col) : sheet->col_left(col) - sheet->col_left(geo.frozen_cols);
    const float x = app.view().scroll_x;
    float range = std::max(std::max(static_cast<float>(extent) - page, x), 0.0f);

    const gui::Response response = gui::Response::sense(ctx, "grid.hscroll", rect);
    range = held_range(ctx, "grid.hscroll.extent", response, range);
    report_bar(ctx, "Horizontal", rect, x, range);
    const float track = rect.width();
    const float thumb = thumb_length(track, page, range);
    const float travel = track - thumb;
    const float offset = range > 0 ? travel * std::clamp(x / range, 0.0f, 1.0f) : 0;
    // A right-to-left sheet starts at the right.
    const float sign = geo.rtl ? -1.0f : 1.0f;
    const float thumb_left = geo.rtl ? rect.max.x - offset - thumb : rect.min.x + offset;

    painter.rect(rect, tokens.scroll_track);
    painter.rect({{thumb_left, rect.min.y + THUMB_INSET},
                  {thumb_left + thumb, rect.min.y + THUMB_INSET + std::max(rect.height() - 2 * THUMB_INSET, 0.0f)}},
                 thumb_color(response, tokens), std::nullopt, 1, {RADIUS, RADIUS, RADIUS, RADIUS});

    float next = x;
    if (response.dragged && range > 0 && travel > 0) {
        next = x + response.drag_delta.x * sign * range / travel;
    } else if (response.clicked == gui::PointerButton::Primary && response.pointer) {
        if (response.pointer->x < thumb_left) next = x - page * sign;
        if (response.pointer->x > thumb_left + thumb) next = x + page * sign;
    }
    if (response.hovered) {
        const gui::FrameInput& in = ctx.input;
        next -= (in.scroll_x != 0 ? in.scroll_x * sign : in.scroll_y) / geo.scale;
    }
    next = std::max(next, 0.0f);
    if (next == x) return;
    if (SheetView* view = app.view_mut()) view->scroll_x = next;
    ctx.request_repaint();
}

}  // namespace orlith_ui::grid
