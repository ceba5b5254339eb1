#pragma once

#include <vector>

#include <orlith_core/addr.h>
#include <orlith_model/store/cell.h>
#include <orlith_model/store/store.h>

// The formula cells of a sheet, gathered before a caller rewrites them.
namespace orlith_model::scan {

using orlith_core::addr::CellRef;

// A formula cell and one more handle on its formula, which therefore outlives
// any formula the caller installs in the cell meanwhile.
struct FormulaEntry {
    CellRef pos;
    cell::FormulaRef formula;
};

// Every stored cell that has a formula, row-major; what the formula refers to
// is not looked at.
std::vector<FormulaEntry> formula_cells(const store::CellStore& store);

}  // namespace orlith_model::scan
