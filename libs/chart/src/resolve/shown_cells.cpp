/*
 * Lists the visible cells of a range in row order, up to a cap. It first collects the visible
 * columns, then pairs them with the visible rows. Both passes walk the sheet's sorted settings
 * alongside the range, so the iterators only move forward.
 */
#include "shown_cells.h"

#include <algorithm>
#include <cstdint>

namespace orlith_chart::resolve {

using orlith_core::addr::CellRef;

std::vector<CellRef> shown_cells(const orlith_model::sheet::Sheet& sheet, const orlith_core::addr::RangeRef& range,
                                 std::size_t cap) {
    const std::uint32_t last_row = std::min(range.end.row, orlith_core::addr::MAX_ROW);
    const std::uint32_t last_col = std::min(range.end.col, orlith_core::addr::MAX_COL);
    // Columns are found once: a whole-sheet range must not look each one up per row.
    std::vector<std::uint32_t> cols;
    auto col_info = sheet.cols->lower_bound(range.start.col);
    for (std::uint32_t col = range.start.col; col <= last_col; ++col) {
        while (col_info != sheet.cols->end() && col_info->first < col) ++col_info;
        // A column without an entry of its own counts as visible.
        if (col_info == sheet.cols->end() || col_info->first != col || !col_info->second.hidden) cols.push_back(col);
    }
    std::vector<CellRef> out;
    if (cols.empty()) return out;
    // The product is formed in 64 bits because rows times columns of a large range can exceed 32.
    // The cap then limits the reservation.
    out.reserve(std::min<std::uint64_t>(cap, (std::uint64_t{last_row} - range.start.row + 1) * cols.size()));
    auto row_info = sheet.rows->lower_bound(range.start.row);
    for (std::uint64_t row = range.start.row; row <= last_row && out.size() < cap; ++row) {
        while (row_info != sheet.rows->end() && row_info->first < row) ++row_info;
        if (row_info != sheet.rows->end() && row_info->first == row && row_info->second.hidden) continue;
        for (const std::uint32_t col : cols) {
            // The cap can be reached in the middle of a row, so it is tested here as well as per
            // row.
            if (out.size() >= cap) break;
            out.push_back({static_cast<std::uint32_t>(row), col});
        }
    }
    return out;
}

}  // namespace orlith_chart::resolve
