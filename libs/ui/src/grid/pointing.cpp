/*
 * Builds the reference text put into a formula when the user points at cells by mouse or arrow
 * keys, including ranges and cells on another sheet.
 */
#include "orlith_ui/grid/pointing.h"

#include <algorithm>
#include <optional>

#include "orlith_formula/printer.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::RangeRef;

std::uint32_t stepped(std::uint32_t at, int step, std::uint32_t max) noexcept {
    // Signed 64-bit arithmetic lets row 0 with step -1 reach -1 and be clamped to 0; unsigned, it
    // would wrap.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::int64_t{at} + step, 0, max));
}

// The pointed range in the entry, when its text still reads as one.
std::optional<RangeRef> pointed_range(const editor::EditState& edit) {
    if (!edit.ref_span) return std::nullopt;
    auto [start, end] = *edit.ref_span;
    // The stored span may no longer fit the text, and substr throws when its start lies past the
    // end.
    if (start > end || end > edit.text.size()) return std::nullopt;
    return RangeRef::parse(std::string_view(edit.text).substr(start, end - start));
}

}  // namespace

std::string qualified_ref(std::string_view ref, std::uint32_t shown_sheet, std::string_view shown_name,
                          std::uint32_t edit_sheet) {
    if (shown_sheet == edit_sheet) return std::string(ref);
    return orlith_formula::printer::quote_sheet(shown_name) + "!" + std::string(ref);
}

std::string spanning_ref(CellRef anchor, CellRef cell) {
    // Corners may come in any order: C5 and A2 give A2:C5.
    if (anchor == cell) return cell.a1();
    return RangeRef{{std::min(anchor.row, cell.row), std::min(anchor.col, cell.col)},
                    {std::max(anchor.row, cell.row), std::max(anchor.col, cell.col)}}
        .a1();
}

PointStep point_step(const editor::EditState& edit, int row_step, int col_step, bool extend) {
    // Despite its name, point_anchor is the end that moves. With B2:D5 in the entry and D5 here,
    // extending one row down gives cell D6, finds B2 as the fixed corner and returns B2:D6
    // together with D6.
    CellRef base = edit.point_anchor.value_or(edit.cell);
    CellRef cell{stepped(base.row, row_step, orlith_core::addr::MAX_ROW),
                 stepped(base.col, col_step, orlith_core::addr::MAX_COL)};
    if (!extend) return {cell.a1(), cell};
    CellRef anchor = base;
    if (auto range = pointed_range(edit)) {
        // The end that did not move last is the one that stays.
        anchor.row = range->start.row != base.row ? range->start.row : range->end.row;
        anchor.col = range->start.col != base.col ? range->start.col : range->end.col;
    }
    RangeRef span{{std::min(anchor.row, cell.row), std::min(anchor.col, cell.col)},
                  {std::max(anchor.row, cell.row), std::max(anchor.col, cell.col)}};
    return {span.a1(), cell};
}

}  // namespace orlith_ui::grid
