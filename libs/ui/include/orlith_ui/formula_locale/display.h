#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "orlith_formula/input.h"
#include "orlith_model/sheet/workbook.h"

// Formula text between its stored (canonical) form and the interface language.
namespace orlith_ui::formula_locale {

// The stored formula text (with its "=") as the editor shows it: in Spanish with
// Spanish function names and booleans, ";" between arguments, "\" between array
// columns and the decimal comma, except where a LET or LAMBDA binding, a defined
// name visible from `sheet` or a table already uses the Spanish word. Text that
// does not read is shown as stored. `workbook` may be null (no document open).
std::string display(std::string_view text, orlith_formula::input::FormulaLocale locale,
                    const orlith_model::workbook::Workbook* workbook, std::size_t sheet);

// How a list of functions shows the canonical `name`: the locale's spelling,
// unless a defined name visible from `sheet` or a table already uses it (ASCII
// case ignored); the canonical name with no workbook.
std::string_view shown_function_name(std::string_view name, orlith_formula::input::FormulaLocale locale,
                                    const orlith_model::workbook::Workbook* workbook, std::size_t sheet) noexcept;

// The text with the "_xludf." prefix of every function name removed; text that
// does not tokenize in the locale's convention stays as it is.
std::string hide_udf_prefix(std::string_view text, orlith_formula::input::FormulaLocale locale);

// Whether the text holds "_xludf." in any ASCII letter case.
bool has_udf_prefix(std::string_view text) noexcept;

}  // namespace orlith_ui::formula_locale
