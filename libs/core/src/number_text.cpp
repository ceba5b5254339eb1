/*
 * Writes doubles as decimal text: with a chosen number of significant digits in scientific form,
 * with up to 15 digits in whichever form suits the size, or with the shortest digits and no
 * exponent. std::to_chars produces the digits, and the helpers then trim zeros and reshape the
 * exponent.
 */
#include "orlith_core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orlith_core::value {
namespace {

constexpr unsigned MAX_SIG_DIGITS = 65'536;

std::string_view trimmed_decimal_view(std::string_view s) {
    // Without a point the zeros are part of the number, and "100" would shrink to "1". With one,
    // "1.500" becomes "1.5", "2.000" becomes "2" and "-0.00" becomes "0".
    if (s.find('.') == std::string_view::npos) return s;
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    while (!s.empty() && s.back() == '.') s.remove_suffix(1);
    if (s == "-0") return "0";
    return s;
}

// Reads an optionally signed decimal exponent; 0 when it does not read.
std::int32_t read_exponent(std::string_view s) {
    bool negative = false;
    // from_chars does not accept a leading plus, so the sign is taken off by hand.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return negative ? -value : value;
}

// Appends the mantissa (trimmed) and the exponent in the shown form.
void append_scientific(std::string_view raw, std::string& out) {
    std::size_t e = raw.find('e');
    // Infinity and NaN come out of to_chars without an exponent and are copied as they are.
    if (e == std::string_view::npos) {
        out.append(raw);
        return;
    }
    out.append(trimmed_decimal_view(raw.substr(0, e)));
    std::int32_t exponent = read_exponent(raw.substr(e + 1));
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    std::uint32_t magnitude = exponent < 0 ? 0u - static_cast<std::uint32_t>(exponent) : static_cast<std::uint32_t>(exponent);
    // The exponent has at least two digits, so 1.50e-07 becomes 1.5E-07.
    if (magnitude < 10) out.push_back('0');
    std::array<char, 16> digits{};
    auto res = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    out.append(digits.data(), res.ptr);
}

}  // namespace

std::string trim_decimal(std::string_view s) { return std::string(trimmed_decimal_view(s)); }

std::string sci_text(double x, unsigned n) {
    // One digit stands before the point, so n significant digits need n - 1 decimals: 1234.5 with
    // n = 3 gives 1.23E+03. The cap comes before the cast so that a huge n cannot overflow int,
    // and an n of 0 acts like 1.
    int precision = static_cast<int>(std::min(n, MAX_SIG_DIGITS)) - 1;
    if (precision < 0) precision = 0;
    std::string out;
    auto write = [&](char* first, char* last) {
        auto res = std::to_chars(first, last, x, std::chars_format::scientific, precision);
        append_scientific(std::string_view(first, static_cast<std::size_t>(res.ptr - first)), out);
    };
    // sign, digit, point, the digits, "e-" and at most three exponent digits
    std::size_t needed = static_cast<std::size_t>(precision) + 16;
    std::array<char, 64> small{};
    // Up to 48 decimals fit the stack buffer.
    if (needed <= small.size()) {
        write(small.data(), small.data() + small.size());
    } else {
        std::string large(needed, '\0');
        write(large.data(), large.data() + large.size());
    }
    return out;
}

std::string number_to_text(double x) {
    // Infinity and NaN are written as "0", just like zero.
    if (x == 0 || !std::isfinite(x)) return "0";
    double a = std::fabs(x);
    if (a < 1e-9 || a >= 1e15) return sci_text(x, 15);
    int e = static_cast<int>(std::floor(std::log10(a)));
    // Leaves 15 significant digits: 1234.5 has e = 3 and gets 11 decimals before trimming. Just
    // below 1e15 the logarithm can round up to 15, which would give -1 without the clamp.
    int p = std::clamp(14 - e, 0, 30);
    // "-", 16 integer digits, point, 30 decimals
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, p);
    return trim_decimal(std::string_view(buf.data(), static_cast<std::size_t>(res.ptr - buf.data())));
}

std::string shortest_fixed_text(double x) {
    // The smallest subnormal takes 326 characters in fixed form.
    std::array<char, 400> buffer{};
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // double.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
    return std::string(buffer.data(), written.ptr);
}

}  // namespace orlith_core::value
