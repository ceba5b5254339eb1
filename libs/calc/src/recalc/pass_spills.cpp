/*
 * Holds the arrays spilled during a pass and finds the one that covers a given cell. Each array is
 * kept under its full key and again in a map per sheet ordered by row, then column, with a pointer
 * to the leftmost anchor of each row. Setting and erasing keep these in step and raise the sheet's
 * change count, by which PassHost tells whether earlier reads still hold. The search for a
 * covering array uses the tallest height seen to limit how far up it looks.
 */
#include "orlith_calc/recalc/pass_spills.h"

#include <algorithm>

namespace orlith_calc::recalc {

using orlith_core::addr::CellRef;
using orlith_core::value::Value;

namespace {

// Up to this height of the tallest spill, a read looks up the rows above it one by one.
constexpr std::size_t ROWS_LOOKED_UP = 16;

}  // namespace

void PassSpills::set(const CellKey& anchor, Value array) {
    SheetSpills& sheet = sheets_[anchor.sheet];
    // Grows only; erasing a tall spill does not lower it. Too large a height makes covering search
    // more rows but miss none.
    sheet.max_rows = std::max(sheet.max_rows, array.as_array().rows);
    const auto [at, added] = sheet.anchors.insert_or_assign(anchor.cell, array);
    if (added) {
        const auto [first, fresh] = sheet.row_firsts.try_emplace(anchor.cell.row);
        // With an anchor in column 5 already present, one added in column 2 takes over as the
        // row's first.
        if (fresh || anchor.cell.col < (*first)->first.col) *first = at;
    }
    by_anchor_[anchor] = std::move(array);
    ++changes_[anchor.sheet];
}

bool PassSpills::erase(const CellKey& anchor) {
    if (!by_anchor_.erase(anchor)) return false;
    SheetSpills* sheet = sheets_.find(anchor.sheet);
    const auto at = sheet->anchors.find(anchor.cell);
    const std::uint32_t row = anchor.cell.row;
    // The row's first must move on before the anchor is erased, or it would keep an iterator to a
    // removed element.
    if (auto* first = sheet->row_firsts.find(row); first && *first == at) {
        const auto next = std::next(at);
        if (next != sheet->anchors.end() && next->first.row == row) *first = next;
        else sheet->row_firsts.erase(row);
    }
    sheet->anchors.erase(at);
    if (sheet->anchors.empty()) sheets_.erase(anchor.sheet);
    // The count is kept outside the sheet's entry, so it keeps rising even when the last spill
    // goes.
    ++changes_[anchor.sheet];
    return true;
}

std::optional<PassSpills::Covering> PassSpills::covering(std::uint64_t sheet, std::uint32_t row,
                                                         std::uint32_t col) const {
    const SheetSpills* s = sheets_.find(sheet);
    if (!s) return std::nullopt;
    // Anchors from max_rows - 1 rows above up to the cell itself, in (row, column) order.
    const std::uint32_t first_row = row >= s->max_rows - 1 ? static_cast<std::uint32_t>(row - (s->max_rows - 1)) : 0;
    const auto covers = [&](const CellRef a, const Value& array) {
        return col >= a.col && row - a.row < array.as_array().rows && col - a.col < array.as_array().cols;
    };
    if (s->max_rows <= ROWS_LOOKED_UP) {
        // The 64-bit counter lets the loop end even at the largest 32-bit row.
        for (std::uint64_t r = first_row; r <= row; ++r) {
            const auto* first = s->row_firsts.find(r);
            if (!first) continue;
            for (auto it = *first; it != s->anchors.end() && it->first.row == r && it->first.col <= col; ++it)
                if (covers(it->first, it->second)) return Covering{it->first, &it->second};
        }
        return std::nullopt;
    }
    const CellRef last{row, col};
    for (auto it = s->anchors.lower_bound(CellRef{first_row, 0}); it != s->anchors.end() && it->first <= last; ++it) {
        if (covers(it->first, it->second)) return Covering{it->first, &it->second};
    }
    return std::nullopt;
}

}  // namespace orlith_calc::recalc
