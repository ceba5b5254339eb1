#include "orlith_xlsx/write/abs_range.h"

namespace orlith_xlsx::write {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::col_to_letters;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

std::string abs_cell(CellRef c) { return "$" + col_to_letters(c.col) + "$" + std::to_string(std::uint64_t(c.row) + 1); }

}  // namespace

std::string abs_range(const orlith_core::addr::RangeRef& r) {
    const bool all_rows = r.start.row == 0 && r.end.row == MAX_ROW;
    const bool all_cols = r.start.col == 0 && r.end.col == MAX_COL;
    if (all_cols && !all_rows) {
        return "$" + std::to_string(std::uint64_t(r.start.row) + 1) + ":$" + std::to_string(std::uint64_t(r.end.row) + 1);
    }
    if (all_rows && !all_cols) return "$" + col_to_letters(r.start.col) + ":$" + col_to_letters(r.end.col);
    if (r.start == r.end) return abs_cell(r.start);
    return abs_cell(r.start) + ":" + abs_cell(r.end);
}

}  // namespace orlith_xlsx::write
