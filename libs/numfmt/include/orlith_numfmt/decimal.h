#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Decimal digits of a double as a spreadsheet shows them: at most 15 significant
// digits, then rounded half up to the places a format asks for.
namespace orlith_numfmt::decimal {

// d0.d1...d14 x 10^e; all zeros with e = 0 for zero and for values that are not
// positive and finite.
struct Digits {
    std::array<std::uint8_t, 15> d{};
    std::int32_t e = 0;
};

// An integer part without leading zeros (empty below 1) and a fraction part of
// exactly the requested number of digits.
struct Fixed {
    std::string int_part;
    std::string frac_part;
};

struct Significant {
    std::vector<std::uint8_t> digits;
    std::int32_t exponent = 0;
};

// The first n (>= 1) significant digits of |x|, correctly rounded from the exact
// binary value with ties to even; n = 800 is exact for every double.
Significant significant_digits(double x, int n);

// x reduced to 15 significant digits; an exact tie goes toward zero.
Digits decimal_digits(double x) noexcept;

// digits x 10^e rounded half up to b decimals.
Fixed fixed_from_digits(const Digits& digits, std::int32_t e, std::size_t b);
Fixed fixed(double x, std::size_t b);

// The General text of x in at most w characters, plain or scientific; none when
// nothing fits or x is not finite.
std::optional<std::string> format_general_fit(double x, std::size_t w);

}  // namespace orlith_numfmt::decimal
