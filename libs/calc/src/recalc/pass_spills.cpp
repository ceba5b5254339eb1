#include "orlith_calc/recalc/pass_spills.h"

#include <algorithm>

namespace orlith_calc::recalc {

using orlith_core::addr::CellRef;
using orlith_core::value::Value;

void PassSpills::set(const CellKey& anchor, Value array) {
    SheetSpills& sheet = sheets_[anchor.sheet];
    sheet.max_rows = std::max(sheet.max_rows, array.as_array().rows);
    sheet.anchors.insert_or_assign(anchor.cell, array);
    by_anchor_[anchor] = std::move(array);
    ++changes_[anchor.sheet];
}

bool PassSpills::erase(const CellKey& anchor) {
    if (!by_anchor_.erase(anchor)) return false;
    SheetSpills* sheet = sheets_.find(anchor.sheet);
    sheet->anchors.erase(anchor.cell);
    if (sheet->anchors.empty()) sheets_.erase(anchor.sheet);
    ++changes_[anchor.sheet];
    return true;
}

std::optional<PassSpills::Covering> PassSpills::covering(std::uint64_t sheet, std::uint32_t row,
                                                         std::uint32_t col) const {
    const SheetSpills* s = sheets_.find(sheet);
    if (!s) return std::nullopt;
    // Anchors from max_rows - 1 rows above up to the cell itself, in (row, column) order.
    const std::uint32_t first_row = row >= s->max_rows - 1 ? static_cast<std::uint32_t>(row - (s->max_rows - 1)) : 0;
    const CellRef last{row, col};
    for (auto it = s->anchors.lower_bound(CellRef{first_row, 0}); it != s->anchors.end() && it->first <= last; ++it) {
        const CellRef a = it->first;
        const auto& array = it->second.as_array();
        if (col >= a.col && row - a.row < array.rows && col - a.col < array.cols) return Covering{a, &it->second};
    }
    return std::nullopt;
}

}  // namespace orlith_calc::recalc
