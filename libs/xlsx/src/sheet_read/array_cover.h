#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>

#include "orlith_core/addr.h"

namespace orlith_xlsx::sheet_read {

// The cells that array formulas met so far produce: every cell of each recorded range
// but its top-left one. A sheet may record a hundred thousand ranges and test a million
// cells, so the ranges are indexed: a segment tree over the rows, each node holding the
// merged column intervals of the pieces that span its rows. Adding and testing cost
// O(log rows × log pieces).
class ArrayCover {
public:
    void add(const orlith_core::addr::RangeRef& range);
    bool covers(std::uint32_t row, std::uint32_t col) const;

private:
    // Disjoint, non-adjacent column intervals: first column → last column.
    using Cols = std::map<std::uint32_t, std::uint32_t>;

    void add_rows(std::uint32_t top, std::uint32_t bottom, std::uint32_t first_col, std::uint32_t last_col);

    std::unordered_map<std::uint32_t, Cols> nodes_;  // by heap index, the root 1
    bool any_ = false;
    orlith_core::addr::RangeRef bounds_;  // of everything added, to pass most cells at once
};

}  // namespace orlith_xlsx::sheet_read
