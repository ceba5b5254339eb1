#pragma once

#include <optional>
#include <string_view>

namespace orlith_core::num {

// Reads one whole decimal number, correctly rounded: an optional sign, digits with
// an optional point ("5", "5.", ".5"), an optional exponent ("e-3"), or the words
// inf, infinity and nan in any case. Nothing may stand around it. Magnitudes too
// large give +-infinity and too small give (signed) zero.
std::optional<double> read_decimal(std::string_view text) noexcept;

// Whether text is the largest finite double written to 15 or 16 significant digits,
// with an optional sign, as programs that print fewer digits write it
// ("1.797693134862316e+308"). Read exactly, such text lies past that double and
// overflows; a reader of numbers another program wrote may take it as that double.
bool is_short_largest_double(std::string_view text) noexcept;

}  // namespace orlith_core::num
