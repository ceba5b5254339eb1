#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "orlith_formula/input.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_ui::editor {

// The function names offered while a formula is typed, in the order of
// `canonical_names`: each in the entry locale's spelling, but canonical where the
// workbook has a defined name visible from `sheet` or a table of that spelling.
// With no workbook open (null), the canonical names.
std::vector<std::string> function_candidates(std::span<const std::string> canonical_names,
                                             orlith_formula::input::FormulaLocale locale,
                                             const orlith_model::workbook::Workbook* workbook, std::size_t sheet);

}  // namespace orlith_ui::editor
