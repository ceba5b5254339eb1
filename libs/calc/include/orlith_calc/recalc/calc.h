#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_calc::recalc {

// A cell by sheet index and position.
using SheetCell = std::pair<std::size_t, orlith_core::addr::CellRef>;

// The recalculation state of one open document. Until the evaluator lands,
// every operation leaves the workbook's stored values as they are.
class Calc {
public:
    // Rebuilds the dependencies and recalculates every formula.
    void recalc_all(orlith_model::workbook::Workbook& book);
    // Rebuilds the dependencies; the stored values are taken as current.
    void rebuild(const orlith_model::workbook::Workbook& book);
    // Recalculates what the changed cells affect.
    void cells_changed(orlith_model::workbook::Workbook& book, std::span<const SheetCell> changed);
};

}  // namespace orlith_calc::recalc
