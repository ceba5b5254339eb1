#pragma once

#include <span>
#include <string_view>

#include "orlith_formula/adjust.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::edit {

// Makes every cell formula, array range and defined name of `wb` follow the
// cells that `edit` moved on the sheet named `sheet_name`. Texts that do not
// parse stay as they are; nothing is recalculated.
void rewrite_all_formulas(orlith_model::workbook::Workbook& wb, std::string_view sheet_name,
                          const orlith_formula::adjust::Edit& edit);
// The same for edits of that sheet made one after another, in one pass.
void rewrite_all_formulas(orlith_model::workbook::Workbook& wb, std::string_view sheet_name,
                          std::span<const orlith_formula::adjust::Edit> edits);

}  // namespace orlith_engine::cmd::edit
