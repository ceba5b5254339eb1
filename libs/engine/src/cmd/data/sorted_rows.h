#pragma once

#include <cstdint>
#include <span>

#include "orlith_core/addr.h"
#include "orlith_model/store/store.h"

// A sort's rows written back as a new store rather than cell by cell.
namespace orlith_engine::cmd::data {

// Whether the bands the range's rows lie in hold at least half the store's cells.
bool mostly_within(const orlith_model::store::CellStore& cells, const orlith_core::addr::RangeRef& range);

// The store with the range's rows reordered: its line i takes the cells inside
// the range from line order[i] (new_line is the inverse: line j's cells go to
// new_line[j]), formulas moved with them; cells outside the range's columns
// stay. Built afresh in row order, so each row and band is allocated once at
// its size and shared ones are only read.
orlith_model::store::CellStore rows_reordered(const orlith_model::store::CellStore& cells,
                                              const orlith_core::addr::RangeRef& range,
                                              std::span<const std::uint32_t> order,
                                              std::span<const std::uint32_t> new_line);

}  // namespace orlith_engine::cmd::data
