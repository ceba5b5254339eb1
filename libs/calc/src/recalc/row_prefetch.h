#pragma once

#include <cstdint>

#include "orlith_calc/cell_key.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/store/cursor.h"

namespace orlith_calc::recalc {

// Fetches the cells of the rows of cells a pass reaches a little later, so their
// reads do not wait on memory. A row asked for just before is not asked again:
// the formulas of one row come one after another.
class RowPrefetch {
public:
    explicit RowPrefetch(const orlith_model::workbook::Workbook& book) noexcept : book_(book) {}

    void operator()(const CellKey& key) noexcept {
        if (key.sheet == sheet_ && key.cell.row == row_) return;
        sheet_ = key.sheet;
        row_ = key.cell.row;
        if (const auto* sheet = book_.sheet(key.sheet)) orlith_model::store::prefetch_row(sheet->cells, row_);
    }

private:
    const orlith_model::workbook::Workbook& book_;
    std::uint64_t sheet_ = UINT64_MAX;
    std::uint32_t row_ = UINT32_MAX;
};

}  // namespace orlith_calc::recalc
