#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "orlith_functions/util.h"

namespace orlith_functions::util {
namespace {

constexpr int MAX_DECIMALS = 400;
constexpr std::uint32_t MAX_SIG_DIGITS = 31;

// Reads back digits built by the rounders; none when the text leaves the double range.
std::optional<double> read_back(const char* first, const char* last) noexcept {
    double x = 0;
    const auto [end, ec] = std::from_chars(first, last, x);
    if (ec != std::errc() || end != last) return std::nullopt;
    return x;
}

}  // namespace

double round_half_away(std::int32_t digits, double x) noexcept {
    if (x == 0 || !std::isfinite(x)) return x;

    // The shortest digits that read back as |x|: "d.ddde-XX".
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, std::fabs(x), std::chars_format::scientific);
    if (written.ec != std::errc()) return x;
    const char* e = std::find(shortest, written.ptr, 'e');
    // One spare place in front for a carry out of the first digit.
    char kept[20];
    char* const first_digit = kept + 1;
    int k = 0;
    for (const char* p = shortest; p < e; ++p)
        if (*p != '.') first_digit[k++] = *p;
    int exponent = 0;
    const char* exp_start = e + 1 < written.ptr && e[1] == '+' ? e + 2 : e + 1;
    std::from_chars(exp_start, written.ptr, exponent);

    const int m = exponent + std::clamp(digits, -MAX_DECIMALS, MAX_DECIMALS) + 1;
    if (m >= k) return x;
    if (m < 0) return 0;

    char* start = first_digit;
    int count = m;
    int out_exponent = exponent + 1;
    if (first_digit[m] >= '5') {
        int i = m - 1;
        while (i >= 0 && first_digit[i] == '9') first_digit[i--] = '0';
        if (i >= 0) {
            ++first_digit[i];
        } else {
            *--start = '1';
            ++count;
            ++out_exponent;
        }
    }
    if (count == 0) return 0;

    char text[48] = "0.";
    char* p = text + 2;
    std::memcpy(p, start, static_cast<std::size_t>(count));
    p += count;
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, out_exponent).ptr;
    const std::optional<double> back = read_back(text, p);
    return back ? std::copysign(*back, x) : x;
}

double to_sig_digits(std::uint32_t n, double x) noexcept {
    if (x == 0 || !std::isfinite(x)) return x;
    const int places = static_cast<int>(std::min(std::max(n, 1u), MAX_SIG_DIGITS)) - 1;
    // to_chars with a precision rounds the exact binary value, ties to even.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, places);
    if (written.ec != std::errc()) return x;
    return read_back(text, written.ptr).value_or(x);
}

}  // namespace orlith_functions::util
