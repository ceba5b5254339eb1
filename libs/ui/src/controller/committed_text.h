#pragma once

#include <string>

#include "orlith_formula/parse_error.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/editor/edit_state.h"

namespace orlith_ui::controller {

// The text a cell entry commits: the offered completion when it extends what was
// typed, an unchanged formula's stored text, and in Spanish the canonical form of
// a formula (missing ")" supplied, up to seven) or of a decimal-comma number; a
// cell formatted "@" takes the entry as typed. `workbook` is the active
// document's, or null. Fails with the last parse error of a formula.
orlith_formula::parser::Parsed<std::string> committed_text(const editor::EditState& edit,
                                                           const orlith_model::workbook::Workbook* workbook);

}  // namespace orlith_ui::controller
