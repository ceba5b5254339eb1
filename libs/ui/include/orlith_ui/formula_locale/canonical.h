#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "orlith_formula/parse_error.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_ui::formula_locale {

// A formula typed in Spanish as stored text with its "=": canonical function
// names, TRUE and FALSE for the Spanish boolean words and the canonical
// separators. Words that a LET or LAMBDA binding, a defined name visible from
// `sheet` or a table uses stay names. `workbook` may be null (no document open).
orlith_formula::parser::Parsed<std::string> canonical(std::string_view entry,
                                                      const orlith_model::workbook::Workbook* workbook,
                                                      std::size_t sheet);

}  // namespace orlith_ui::formula_locale
