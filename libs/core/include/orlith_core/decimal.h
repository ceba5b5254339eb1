#pragma once

#include <optional>
#include <string_view>

namespace orlith_core::num {

// Reads one whole decimal number, correctly rounded: an optional sign, digits with
// an optional point ("5", "5.", ".5"), an optional exponent ("e-3"), or the words
// inf, infinity and nan in any case. Nothing may stand around it. Magnitudes too
// large give +-infinity and too small give (signed) zero.
std::optional<double> read_decimal(std::string_view text) noexcept;

}  // namespace orlith_core::num
