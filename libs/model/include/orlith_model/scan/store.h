#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <orlith_core/addr.h>
#include <orlith_model/store/store.h>

// One-pass reads of every stored cell of a sheet, row-major.
namespace orlith_model::scan {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// The row of every stored cell, once per cell: ascending, with repeats.
std::vector<std::uint32_t> cell_rows(const store::CellStore& store);

// The stored cells that have a formula, whatever their value.
std::uint64_t count_formulas(const store::CellStore& store);
// The stored cells whose value is not Empty.
std::uint64_t count_cells_with_data(const store::CellStore& store);

// Whether the array range of some multi-cell array formula meets the range,
// wherever the formula's own cell lies.
bool array_formula_overlaps(const store::CellStore& store, const RangeRef& range);

// Every stored position, for a writer that adds further positions before it
// writes them in row-major order.
std::set<CellRef> stored_position_set(const store::CellStore& store);

}  // namespace orlith_model::scan
