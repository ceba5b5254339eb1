#pragma once

#include "orlith_core/addr.h"
#include "orlith_model/store/store.h"

namespace orlith_calc::recalc {

// The stored cells of a range, row-major. A range of one row, as in a SUM across
// a row, is found once and read without a range iterator.
class StoredCells {
public:
    StoredCells(const orlith_model::store::CellStore& cells, const orlith_core::addr::RangeRef& range) noexcept
        : cells_(cells), range_(range) {
        if (range.start.row == range.end.row) row_ = cells.row(range.start.row, range.start.col, range.end.col);
    }

    // f(row, col, cell) for each cell until f gives false.
    template <typename F>
    void for_each(F&& f) const {
        if (range_.start.row == range_.end.row) {
            for (const auto entry : row_)
                if (!f(range_.start.row, entry.col, entry.cell)) return;
            return;
        }
        for (const auto entry : cells_.iter_range(range_))
            if (!f(entry.pos.row, entry.pos.col, entry.cell)) return;
    }

private:
    const orlith_model::store::CellStore& cells_;
    orlith_core::addr::RangeRef range_;
    orlith_model::store::RowCells row_;
};

}  // namespace orlith_calc::recalc
