#pragma once

#include <optional>
#include <string_view>

namespace orlith_formula::detail {

// A plain decimal numeral ("12", "1.5e-3", ".5", "1.") rounded to nearest. Nothing when
// the text is not one or the value overflows; values too small for a double read as 0.
std::optional<double> read_decimal(std::string_view text) noexcept;

// Whether canonical formula text starting this way reads a number (or a row): a digit,
// or a point and a digit.
bool starts_numeral(std::string_view text) noexcept;

}  // namespace orlith_formula::detail
