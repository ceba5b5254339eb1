#include "orlith_model/scan/formula.h"

namespace orlith_model::scan {

std::vector<FormulaEntry> formula_cells(const store::CellStore& store) {
    std::vector<FormulaEntry> out;
    // An upper bound: pages the list never reaches are never touched.
    out.reserve(store.len());
    for (auto [pos, cell] : store.iter()) {
        if (cell.formula) out.push_back(FormulaEntry{pos, cell.formula});
    }
    return out;
}

}  // namespace orlith_model::scan
