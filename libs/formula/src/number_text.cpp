/*
 * Reads decimal numerals into doubles and tells whether text begins like one. std::from_chars
 * reports overflow and underflow with the same error, so read_decimal has is_large scan the digits
 * to tell them apart.
 */
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace orlith_formula::detail {

namespace {

// True when the numeral's decimal exponent is positive, i.e. an out-of-range read overflowed.
bool is_large(std::string_view text) noexcept {
    // Power of ten for the value written as 0.ddd with a nonzero first digit: "123.4" gives 3,
    // "0.001" gives -2.
    long long exponent10 = 0;
    bool seen_nonzero = false;
    bool after_point = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            after_point = true;
        } else if (!seen_nonzero) {
            if (c != '0') {
                seen_nonzero = true;
                if (!after_point) exponent10 = 1;
            } else if (after_point) {
                --exponent10;
            }
        } else if (!after_point) {
            ++exponent10;
        }
    }
    // Zero stays zero whatever exponent follows.
    if (!seen_nonzero) return false;
    long long explicit_exponent = 0;
    if (i < text.size()) {
        std::string_view digits = text.substr(i + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        // Exponents beyond any double are decided by their sign alone.
        for (char c : digits) explicit_exponent = std::min<long long>(explicit_exponent * 10 + (c - '0'), 1'000'000);
        if (negative) explicit_exponent = -explicit_exponent;
    }
    // "1e400" gives 1 + 400, an overflow; "0.001e-400" gives -2 - 400, an underflow.
    return exponent10 + explicit_exponent > 0;
}

}  // namespace

std::optional<double> read_decimal(std::string_view text) noexcept {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses trailing characters, as in "12abc". Empty text passes this test and is refused by
    // the last error check.
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        if (is_large(text)) return std::nullopt;
        // from_chars leaves `value` unset on a range error, so the zero is returned explicitly.
        return 0.0;
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

// ".5" qualifies; "." alone and "-5" do not.
bool starts_numeral(std::string_view text) noexcept {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !text.empty() && (digit(text[0]) || (text[0] == '.' && text.size() > 1 && digit(text[1])));
}

}  // namespace orlith_formula::detail
