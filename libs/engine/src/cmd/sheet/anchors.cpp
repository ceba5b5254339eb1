/*
 * Converts between positions on a sheet and anchors, which hold a cell, an offset into it and a
 * size, and moves anchors when lines shift. anchor_corner has to run before the shift and
 * shift_anchor after it, on the sheet with its new lines, since the mapped lines are looked up
 * there.
 */
#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_model/sheet/geometry.h"

namespace orlith_engine::cmd::sheet {
namespace {

using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::sheet::Sheet;

// A negative or undefined size spans nothing.
double size_of(float size) { return std::isfinite(size) && size > 0 ? size : 0.0; }

}  // namespace

// With columns 64 wide, an anchor in column 1 with dx 10 and width 100 ends at x = 64 + 10 + 100 =
// 174, so the corner is column 2 with dx 174 - 128 = 46.
FarCorner anchor_corner(const Sheet& sheet, const Anchor& anchor) {
    const double x = sheet.col_left(anchor.cell.col) + anchor.dx + size_of(anchor.width);
    const double y = sheet.row_top(anchor.cell.row) + anchor.dy + size_of(anchor.height);
    FarCorner corner;
    corner.col = orlith_model::sheet::line_at(*sheet.cols, orlith_model::sheet::COL_COUNT, x, sheet.default_col_width);
    corner.row = orlith_model::sheet::line_at(*sheet.rows, orlith_model::sheet::ROW_COUNT, y, sheet.default_row_height);
    corner.dx = static_cast<float>(x - sheet.col_left(corner.col));
    corner.dy = static_cast<float>(y - sheet.row_top(corner.row));
    return corner;
}

void place_anchor(const Sheet& sheet, Anchor& anchor, double x, double y) {
    using orlith_core::num::saturating_float;
    anchor.cell.col = orlith_model::sheet::line_at(*sheet.cols, orlith_model::sheet::COL_COUNT, x,
                                                   sheet.default_col_width);
    anchor.cell.row = orlith_model::sheet::line_at(*sheet.rows, orlith_model::sheet::ROW_COUNT, y,
                                                   sheet.default_row_height);
    // The offset is measured from the cell just chosen, so the cell must be set first.
    anchor.set_dx(saturating_float(x - sheet.col_left(anchor.cell.col)));
    anchor.set_dy(saturating_float(y - sheet.row_top(anchor.cell.row)));
}

Anchor shift_anchor(const Sheet& sheet, const Anchor& anchor, const FarCorner& corner, bool col_axis,
                    const LineShift& shift) {
    if (anchor.mode == AnchorMode::Absolute) return anchor;
    Anchor out = anchor;
    std::uint32_t& start = col_axis ? out.cell.col : out.cell.row;
    // `start` refers into `out`, so this moves the anchor itself. A line with no mapped place goes
    // to shift.at.
    start = map_line(shift, start).value_or(shift.at);
    if (anchor.mode == AnchorMode::MoveOnly) return out;

    FarCorner far = corner;
    std::uint32_t& end = col_axis ? far.col : far.row;
    // An end with no mapped place falls back to the start line. If the end moves from column 2 to
    // 4 in the example above and the start stays, the width becomes 256 + 46 - 74 = 228.
    end = map_line(shift, end).value_or(start);
    const double right = sheet.col_left(far.col) + far.dx;
    const double bottom = sheet.row_top(far.row) + far.dy;
    // A far edge that lands before the new start gives size 0 instead of a negative one.
    out.set_width(static_cast<float>(std::max(0.0, right - (sheet.col_left(out.cell.col) + out.dx))));
    out.set_height(static_cast<float>(std::max(0.0, bottom - (sheet.row_top(out.cell.row) + out.dy))));
    return out;
}

}  // namespace orlith_engine::cmd::sheet
