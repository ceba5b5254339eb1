/*
 * Turns header gestures into commands without running them: each function takes geometry,
 * selection or gesture state and returns a command name with its JSON parameters. Autofit and
 * resize act on the whole selection when the line under the pointer belongs to a selected
 * whole-line range, and on that line alone otherwise. Resize steps give a complete command for one
 * pointer position, while moving columns is split into a step that updates the gesture and a
 * command built from its last state.
 */
#include "orlith_ui/grid/header_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "orlith_core/num.h"
#include "i18n/fill.h"
#include "i18n/widget_text.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

double two_decimals(double x) noexcept { return std::round(x * 100) / 100; }

// `label` is an English template with "{value}" and "{pixels}".
std::string size_toast(std::string_view label, double shown, std::int64_t pixels) {
    char value[48];
    std::snprintf(value, sizeof value, "%.2f", two_decimals(shown));
    return i18n::fill(i18n::fill(i18n::shown(label), "{value}", value), "{pixels}", std::to_string(pixels));
}

// The selection when the line lies in a selected whole-line range, else the line alone.
std::string lines_text(std::span<const RangeRef> ranges, Axis axis, std::uint32_t line) {
    // Dragging one edge of several selected columns thus names all the selected ranges, joined by
    // commas.
    if (!line_selected(ranges, axis, line)) return whole_lines(axis, line, line).a1();
    std::string text;
    for (const RangeRef& r : ranges) text += (text.empty() ? "" : ",") + r.a1();
    return text;
}

}  // namespace

RangeRef whole_lines(Axis axis, std::uint32_t from, std::uint32_t to) noexcept {
    // The ends may come in either order: a drag from row index 7 up to 3 gives rows 3 to 7.
    auto [a, b] = std::minmax(from, to);
    if (axis == Axis::Columns) return {{0, a}, {MAX_ROW, b}};
    return {{a, 0}, {b, MAX_COL}};
}

bool line_selected(std::span<const RangeRef> ranges, Axis axis, std::uint32_t line) noexcept {
    return std::ranges::any_of(ranges, [&](const RangeRef& r) {
        // A block of cells that merely crosses the line does not count; the range must run from
        // the first row to the last.
        if (axis == Axis::Columns) return r.start.row == 0 && r.end.row == MAX_ROW && r.start.col <= line && line <= r.end.col;
        return r.start.col == 0 && r.end.col == MAX_COL && r.start.row <= line && line <= r.end.row;
    });
}

Command autofit_command(std::span<const RangeRef> ranges, Axis axis, std::uint32_t line) {
    bool cols = axis == Axis::Columns;
    nlohmann::json params = nlohmann::json::object();
    // For a selected line the parameters stay an empty object, so no target is named.
    if (!line_selected(ranges, axis, line)) params[cols ? "cols" : "rows"] = whole_lines(axis, line, line).a1();
    return {cols ? "home.autofitColumnWidth" : "home.autofitRowHeight", std::move(params)};
}

ResizeStep resize_column_step(const gesture::ResizeColumn& resize, std::span<const RangeRef> ranges, float pointer_x,
                              float scale) {
    // Pointer travel is divided by the scale before it is added to the stored width. Pressed at
    // 100 and now at 150 with scale 2 and width 64, this gives 25 + 64 = 89 pixels, shown as (89 -
    // 5) / 7 = 12.00. Dragging past the left edge stops at 0.
    double w = std::max(0.0, static_cast<double>(pointer_x - resize.press_x) / scale + resize.width);
    // Both formulas give 1 at a width of 12, so the shown value does not jump there.
    double chars = w > 12 ? (w - 5) / 7 : w / 12;
    auto pixels = orlith_core::num::saturating_cast<std::int64_t>(std::round(w));
    return {size_toast("Width: {value} ({pixels} pixels)", chars, pixels),
            {"home.columnWidth", {{"cols", lines_text(ranges, Axis::Columns, resize.col)}, {"width", pixels}}}};
}

ResizeStep resize_row_step(const gesture::ResizeRow& resize, std::span<const RangeRef> ranges, float pointer_y,
                           float scale) {
    // Works as for columns, but the toast shows three quarters of the pixel height: 20 pixels read
    // as 15.00.
    double h = std::max(0.0, static_cast<double>(pointer_y - resize.press_y) / scale + resize.height);
    auto pixels = orlith_core::num::saturating_cast<std::int64_t>(std::round(h));
    return {size_toast("Height: {value} ({pixels} pixels)", 0.75 * h, pixels),
            {"home.rowHeight", {{"rows", lines_text(ranges, Axis::Rows, resize.row)}, {"height", pixels}}}};
}

gesture::MoveColumns move_columns_step(const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                                       const RangeRef& source, float pointer_x) {
    // The lower bound is applied last, so it wins when the area is too narrow for both.
    float x = std::max(std::min(pointer_x, geo.cells.max.x - 1), geo.cells.min.x + 1);
    std::uint32_t c = geo.col_at(x);
    std::uint32_t target = c;
    // The right half of a column targets the one after it: for a column from 100 to 160, x = 130
    // already gives c + 1. The last column has none after it, so the target stays there.
    if (x >= geo.x(c) + sheet.col_width(c) * geo.scale * 0.5f) target = std::min(c + 1, MAX_COL);
    // A target inside the source or right after it moves nothing.
    bool valid = target > source.end.col + 1 || target < source.start.col;
    return {source, valid, target};
}

std::optional<Command> move_columns_command(const gesture::MoveColumns& move) {
    if (!move.valid) return std::nullopt;
    return Command{"sheet.moveColumns", {{"cols", move.source.a1()}, {"before", move.target}}};
}

std::optional<Command> freeze_command(const gesture::Freeze& freeze, std::uint32_t frozen_rows,
                                      std::uint32_t frozen_cols) {
    if (!freeze.active) return std::nullopt;
    // Only the dragged axis takes the new boundary; the other keeps its present frozen count.
    std::uint32_t rows = freeze.columns ? frozen_rows : freeze.boundary;
    std::uint32_t cols = freeze.columns ? freeze.boundary : frozen_cols;
    // Dropping the boundary where it already was gives no command.
    if (rows == frozen_rows && cols == frozen_cols) return std::nullopt;
    // The counts double as the zero-based cell just past the frozen lines: 2 rows and 1 column
    // name B3.
    return Command{"view.freezePanes", {{"cell", orlith_core::addr::CellRef{rows, cols}.a1()}}};
}

}  // namespace orlith_ui::grid
