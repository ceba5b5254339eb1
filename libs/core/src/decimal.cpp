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

// The significant digits of an unsigned decimal-shaped text, without leading or
// trailing zeros, and the power of ten that puts the point before the first of them:
// "0.0120e3" gives "12" and 2. Only the first 17 digits are kept.
struct Significant {
    char digits[17];
    std::size_t count = 0;
    bool more = false;  // digits past the 17 kept
    std::int64_t exponent = 0;
};

Significant significant(std::string_view s) noexcept {
    Significant out;
    const std::size_t e = s.find_first_of("eE");
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = s.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        for (char c : digits) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > 1'000'000'000) break;  // far beyond any double
        }
        if (negative) exponent = -exponent;
    }
    std::int64_t point = 0;
    std::size_t zeros = 0;  // zeros after the last digit kept, written only if a digit follows
    bool after_point = false;
    for (const char c : s.substr(0, e)) {
        if (c == '.') {
            after_point = true;
            continue;
        }
        if (out.count == 0 && zeros == 0 && c == '0') {
            if (after_point) --point;
            continue;
        }
        if (!after_point) ++point;
        if (c == '0') {
            ++zeros;
            continue;
        }
        if (out.count + zeros + 1 > sizeof out.digits) {
            out.more = true;
            zeros = 0;
            continue;
        }
        for (; zeros > 0; --zeros) out.digits[out.count++] = '0';
        out.digits[out.count++] = c;
    }
    out.exponent = exponent + point;
    return out;
}

// The power of ten of the leading digit of a decimal-shaped text, saturated; used
// only to tell an overflow from an underflow.
std::int64_t magnitude(std::string_view s) noexcept {
    const Significant sig = significant(s);
    return sig.count == 0 ? std::numeric_limits<std::int64_t>::min() : sig.exponent;  // zero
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

bool is_short_largest_double(std::string_view text) noexcept {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (!is_decimal_shape(text)) return false;
    const Significant given = significant(text);
    if (given.more || given.count < 15 || given.count > 16) return false;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::numeric_limits<double>::max(),
                                       std::chars_format::scientific, static_cast<int>(given.count) - 1);
    const Significant largest = significant(std::string_view(buf, static_cast<std::size_t>(written.ptr - buf)));
    return given.exponent == largest.exponent &&
           std::string_view(given.digits, given.count) == std::string_view(largest.digits, largest.count);
}

}  // namespace orlith_core::num
