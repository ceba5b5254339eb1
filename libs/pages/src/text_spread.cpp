/*
 * Measures how far text may run past its own cell along the row. The constructor keeps only the
 * merges that cross that row, and `free` tests a column against them and against the value shown
 * there. Both scans walk outward from the cell and stop at the first column that is not free.
 */
#include "text_spread.h"

#include <algorithm>

#include "orlith_pages/look.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_pages {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

TextSpread::TextSpread(const Block& block, std::span<const RangeRef> merges, CellRef cell)
    : block_(block), cell_(cell) {
    for (const RangeRef& merge : merges)
        if (merge.start.row <= cell.row && cell.row <= merge.end.row) row_merges_.push_back(merge);
}

bool TextSpread::free(std::uint32_t col) const {
    // A stored formula showing nothing hides a spilled value, as on the grid.
    if (!block_.sheet->value(cell_.row, col).is_empty()) return false;
    return std::ranges::none_of(row_merges_, [&](const RangeRef& m) { return m.start.col <= col && col <= m.end.col; });
}

float TextSpread::centring() const {
    const auto& sheet = *block_.sheet;
    double pixels = 0;
    for (std::uint32_t col = cell_.col + 1; col < orlith_model::sheet::COL_COUNT && pixels < MAX_CENTRING_PIXELS;
         ++col) {
        if (!free(col)) break;
        if (plain_style(*block_.workbook, sheet, cell_.row, col).align.h !=
            orlith_model::style::HAlign::CenterAcross)
            break;
        pixels += sheet.col_width(col);
    }
    return static_cast<float>(pixels * block_.k);
}

float TextSpread::overflow(int direction, float need) const {
    const auto& sheet = *block_.sheet;
    float covered = 0;
    for (std::uint32_t col = cell_.col; covered < need;) {
        // Column 0 ends a leftward scan before the unsigned `col` can wrap.
        if (direction < 0 ? col == 0 : col + 1 >= orlith_model::sheet::COL_COUNT) break;
        col = direction < 0 ? col - 1 : col + 1;
        if (!free(col)) break;
        const float width = sheet.col_width(col) * block_.k;
        // The column that would pass the cap is left out whole, so the result can be less than
        // `need`.
        if (covered + width > MAX_OVERFLOW_POINTS) break;
        covered += width;
    }
    return covered;
}

}  // namespace orlith_pages
