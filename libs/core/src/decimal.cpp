#include "orlith_core/decimal.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "orlith_core/utf8.h"

namespace orlith_core::num {
namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view s, std::size_t i) noexcept {
    while (i < s.size() && is_digit(s[i])) ++i;
    return i;
}

// True when s (unsigned) matches digits[.digits] or .digits, then [e[sign]digits].
bool is_decimal_shape(std::string_view s) noexcept {
    std::size_t i = skip_digits(s, 0);
    std::size_t int_digits = i;
    std::size_t frac_digits = 0;
    if (i < s.size() && s[i] == '.') {
        std::size_t start = ++i;
        i = skip_digits(s, i);
        frac_digits = i - start;
    }
    if (int_digits + frac_digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t start = i;
        i = skip_digits(s, i);
        if (i == start) return false;
    }
    return i == s.size();
}

// The power of ten of the leading digit of a decimal-shaped text, saturated; used
// only to tell an overflow from an underflow.
std::int64_t magnitude(std::string_view s) noexcept {
    std::size_t e = s.find_first_of("eE");
    std::string_view mantissa = s.substr(0, e);
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = s.substr(e + 1);
        bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        for (char c : digits) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > 1'000'000'000) break;  // far beyond any double
        }
        if (negative) exponent = -exponent;
    }
    std::size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    std::size_t first = whole.find_first_not_of('0');
    if (first != std::string_view::npos) return exponent + static_cast<std::int64_t>(whole.size() - first);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    std::size_t lead = fraction.find_first_not_of('0');
    if (lead == std::string_view::npos) return std::numeric_limits<std::int64_t>::min();  // zero
    return exponent - static_cast<std::int64_t>(lead);
}

}  // namespace

std::optional<double> read_decimal(std::string_view text) noexcept {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value;
    if (utf8::eq_ignore_ascii_case(text, "inf") || utf8::eq_ignore_ascii_case(text, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else if (utf8::eq_ignore_ascii_case(text, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else {
        if (!is_decimal_shape(text)) return std::nullopt;
        // from_chars leaves the value untouched when it is out of range.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        if (ec == std::errc::result_out_of_range) {
            value = magnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

}  // namespace orlith_core::num
