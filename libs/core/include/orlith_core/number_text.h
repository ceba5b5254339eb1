#pragma once

#include <string>
#include <string_view>

namespace orlith_core::value {

// The text of a number when no format applies: at most 15 significant digits,
// no trailing zeros, scientific ("1E+15") outside 1e-9 <= |x| < 1e15.
// Zero, infinities and NaN give "0".
std::string number_to_text(double x);

// The shortest digits that read back as `x`, never in exponent form: 3 → "3",
// 0.25 → "0.25", 1e20 → "100000000000000000000". Finite numbers only.
std::string shortest_fixed_text(double x);

// Scientific text with n significant digits (at most 65,536), trailing zeros
// of the mantissa removed and an exponent of at least two digits: "-1.23E-04".
std::string sci_text(double x, unsigned n);

// Removes trailing zeros after a decimal point, then a bare point; "-0" becomes "0".
std::string trim_decimal(std::string_view s);

}  // namespace orlith_core::value
