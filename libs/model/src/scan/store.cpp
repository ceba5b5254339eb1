/*
 * Walks the whole store to list positions, count cells and find array formulas that meet a range.
 * Each function makes its own pass, so the cost grows with the stored cells and not with the size
 * of the range asked about.
 */
#include "orlith_model/scan/store.h"

#include <algorithm>

#include "scan/range_overlap.h"

namespace orlith_model::scan {

// One entry per stored cell, so a row with three cells appears three times.
std::vector<std::uint32_t> cell_rows(const store::CellStore& store) {
    std::vector<std::uint32_t> out;
    for (auto entry : store.iter()) out.push_back(entry.pos.row);
    return out;
}

std::uint64_t count_formulas(const store::CellStore& store) {
    std::uint64_t count = 0;
    for (auto entry : store.iter()) count += entry.cell.formula ? 1 : 0;
    return count;
}

// A cell stored with an empty value, for example only for its style, is not counted.
std::uint64_t count_cells_with_data(const store::CellStore& store) {
    std::uint64_t count = 0;
    for (auto entry : store.iter()) count += entry.cell.value.is_empty() ? 0 : 1;
    return count;
}

bool array_formula_overlaps(const store::CellStore& store, const RangeRef& range) {
    for (auto entry : store.iter()) {
        if (!entry.cell.formula || !entry.cell.formula.array()) continue;
        // A range read from a document may come with its corners swapped.
        const RangeRef& given = *entry.cell.formula.array();
        const RangeRef array{{std::min(given.start.row, given.end.row), std::min(given.start.col, given.end.col)},
                             {std::max(given.start.row, given.end.row), std::max(given.start.col, given.end.col)}};
        // An array of a single cell is passed over, even when it lies inside the range.
        if (array.start != array.end && overlap(array, range)) return true;
    }
    return false;
}

std::set<CellRef> stored_position_set(const store::CellStore& store) {
    std::set<CellRef> out;
    // Row-major order is the set's order, so every insertion goes at the end.
    for (auto entry : store.iter()) out.insert(out.end(), entry.pos);
    return out;
}

}  // namespace orlith_model::scan
