#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "orlith_formula/input.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_ui::formula_locale {

// A cell's content as the editor opens with it: a formula in the interface's
// convention, else the value as it would be typed. The editor's commit reads
// the text back in that convention.
std::string cell_edit_text(const orlith_model::workbook::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                           std::uint32_t col, orlith_formula::input::FormulaLocale locale);

}  // namespace orlith_ui::formula_locale
