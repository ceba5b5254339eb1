#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/preserved.h"

// Whether a kept chart sheet still works in the workbook as it now stands.
namespace orlith_xlsx::passthrough {

// False when a worksheet has taken its name, or its charts name a sheet that is gone.
bool chart_sheet_usable(const orlith_model::workbook::Workbook& book, const orlith_model::preserved::Preserved& kept,
                        const orlith_model::preserved::PreservedSheet& sheet);

// Appends the trimmed, non-empty texts of every "f" element of a chart part, in
// document order; appends nothing and gives false when the part cannot be read.
bool chart_formulas(std::string_view bytes, std::vector<std::string>& formulas);

// The sheet names a formula refers to, in order, repeats included.
std::vector<std::string> sheet_names_in(std::string_view formula);

}  // namespace orlith_xlsx::passthrough
