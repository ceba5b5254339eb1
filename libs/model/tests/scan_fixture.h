/*
 * Helpers shared by the scan tests, which let them write positions as A1 texts. `at` and `range`
 * parse such texts, the two cell makers wrap a value or a formula, and `store_with` joins both
 * into a store.
 */
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include <orlith_model/store/cell.h>
#include <orlith_model/store/store.h>

#include "store_fixture.h"

namespace orlith_model::scan::testing {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using store::Cell;
using store::CellStore;

// The text must be a valid reference, as the result is dereferenced unchecked. Indexes start at 0,
// so "B2" is row 1, column 1.
inline CellRef at(std::string_view a1) { return *CellRef::parse(a1); }
inline RangeRef range(std::string_view a1) { return *RangeRef::parse(a1); }

inline Cell value_cell(Value value, style::StyleId style = 0) { return Cell{std::move(value), {}, style}; }
// Without a value the cell has a formula but shows Empty.
inline Cell formula_cell(std::string_view text, Value value = Value(), style::StyleId style = 0) {
    return Cell{std::move(value), cell::FormulaRef(cell::Formula::make(text)), style};
}

// A store holding each cell at its A1 position.
inline CellStore store_with(std::initializer_list<std::pair<std::string_view, Cell>> cells) {
    CellStore store;
    for (const auto& [a1, cell] : cells) store.set(at(a1).row, at(a1).col, cell);
    return store;
}

// Keeps the order given, so comparing with a scan's result checks its order as well.
inline std::vector<CellRef> cells_at(std::initializer_list<std::string_view> a1s) {
    std::vector<CellRef> out;
    for (std::string_view a1 : a1s) out.push_back(at(a1));
    return out;
}

}  // namespace orlith_model::scan::testing
