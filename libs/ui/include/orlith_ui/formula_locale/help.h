#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_formula/input.h"

// The help texts of worksheet functions in the interface language.
namespace orlith_ui::formula_locale {

// The one-line description of the function `name` (canonical, or in Spanish a
// Spanish name), or nothing for a name no function has.
std::optional<std::string> description(std::string_view name, orlith_formula::input::FormulaLocale locale);
// Its argument signature, separated by ";" in Spanish; nothing for an unknown name.
std::optional<std::string> signature(std::string_view name, orlith_formula::input::FormulaLocale locale);

}  // namespace orlith_ui::formula_locale
