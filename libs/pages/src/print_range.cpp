/*
 * Decides which cells of a sheet go to paper. A stated print area wins and is trimmed by
 * clip_to_data; otherwise print_range starts from the used range and widens it by the sparkline
 * cells and by the cells under charts, images and shapes. Print areas, sparkline cells and anchors
 * all pass through inside_sheet first, so the later steps can rely on ordered corners within the
 * sheet.
 */
#include "print_range.h"

#include <algorithm>

#include "orlith_pages/layout.h"
#include "orlith_model/sheet/geometry.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_pages {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::features::Anchor;
using orlith_model::sheet::LineIndex;

// A document may hold corners out of order or past the sheet's edge.
RangeRef inside_sheet(RangeRef r) {
    // These names are references to r's own fields or to the constants, which live until the
    // return. Handing std::minmax temporaries instead would leave them dangling.
    auto [top, bottom] = std::minmax(std::min(r.start.row, MAX_ROW), std::min(r.end.row, MAX_ROW));
    auto [left, right] = std::minmax(std::min(r.start.col, MAX_COL), std::min(r.end.col, MAX_COL));
    return RangeRef{CellRef{top, left}, CellRef{bottom, right}};
}

// Grows the range to the smallest box around both; A1:B2 widened by D5 gives A1:D5. Expects by to
// have its corners in order.
void widen(std::optional<RangeRef>& range, const RangeRef& by) {
    if (!range) {
        range = by;
        return;
    }
    range->start = CellRef{std::min(range->start.row, by.start.row), std::min(range->start.col, by.start.col)};
    range->end = CellRef{std::max(range->end.row, by.end.row), std::max(range->end.col, by.end.col)};
}

}  // namespace

RangeRef covered(const Anchor& a, const LineIndex& rows, const LineIndex& cols) {
    const CellRef at{std::min(a.cell.row, MAX_ROW), std::min(a.cell.col, MAX_COL)};
    // A negative height counts as zero. A negative dy can still put the end above the anchor cell,
    // and inside_sheet then swaps the corners.
    const double bottom = rows.start_of(at.row) + double{a.dy} + std::max(double{a.height}, 0.0);
    const double right = cols.start_of(at.col) + double{a.dx} + std::max(double{a.width}, 0.0);
    return inside_sheet(RangeRef{at, CellRef{rows.line_at(bottom), cols.line_at(right)}});
}

RangeRef clip_to_data(RangeRef range, const orlith_model::sheet::Sheet& sheet) {
    RangeRef r = inside_sheet(range);
    const bool whole_cols = r.start.row == 0 && r.end.row == MAX_ROW;
    const bool whole_rows = r.start.col == 0 && r.end.col == MAX_COL;
    if (!whole_cols && !whole_rows) return r;
    auto used = sheet.used_range();
    // Only the end moves, and this test keeps it from passing the start. With data ending at B20,
    // A:C becomes A1:B20.
    if (used && used->end.row >= r.start.row && used->end.col >= r.start.col) {
        r.end.row = std::min(r.end.row, used->end.row);
        r.end.col = std::min(r.end.col, used->end.col);
    } else {
        r.end = r.start;
    }
    return r;
}

std::optional<RangeRef> print_range(const orlith_model::sheet::Sheet& sheet) {
    if (sheet.print.print_area) return clip_to_data(*sheet.print.print_area, sheet);
    std::optional<RangeRef> range = sheet.used_range();
    // A sparkline draws in a cell that holds nothing.
    for (const auto& sparkline : sheet.sparklines) widen(range, inside_sheet(RangeRef{sparkline.cell, sparkline.cell}));
    // Without objects there is nothing to measure, so the line indexes need not be built.
    if (sheet.charts.empty() && sheet.images.empty() && sheet.shapes.empty()) return range;
    const LineIndex rows(*sheet.rows, orlith_model::sheet::ROW_COUNT, sheet.default_row_height);
    const LineIndex cols(*sheet.cols, orlith_model::sheet::COL_COUNT, sheet.default_col_width);
    for (const auto& chart : sheet.charts) widen(range, covered(chart.anchor, rows, cols));
    for (const auto& image : sheet.images) widen(range, covered(image.anchor, rows, cols));
    for (const auto& shape : sheet.shapes) widen(range, covered(shape.anchor, rows, cols));
    return range;
}

}  // namespace orlith_pages
