#pragma once

#include <cstddef>
#include <string>

#include "orlith_core/addr.h"
#include "orlith_formula/input.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_ui::formula_bar {

// What the formula box shows for a cell while nothing is edited: the content of
// the top-left cell of its merge, a picture's alternative text, the spill
// anchor's formula in a spilled cell, a formula in the interface's convention
// ("{...}" around an array formula), else the value as it would be typed.
// Formulas that protection hides show nothing.
std::string shown_text(const orlith_model::workbook::Workbook& workbook, std::size_t sheet,
                       orlith_core::addr::CellRef cell, orlith_formula::input::FormulaLocale locale);

}  // namespace orlith_ui::formula_bar
