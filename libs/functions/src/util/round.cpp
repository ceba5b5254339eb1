#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

using u128 = unsigned __int128;

// Powers of ten up to 10^22, the largest that a double holds exactly.
constexpr int MAX_EXACT_POWER = 22;
constexpr auto POW10 = [] {
    std::array<u128, MAX_EXACT_POWER + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();
constexpr double EXACT_POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// n · 10^power in one correctly rounded operation: both factors are exact doubles
// while n <= 2^53 and |power| <= 22.
double exact_scaled(std::uint64_t n, int power) noexcept {
    const auto v = static_cast<double>(n);
    return power >= 0 ? v * EXACT_POW10[power] : v / EXACT_POW10[-power];
}

// A positive normal double as m · 2^shift with 2^52 <= m < 2^53; none for a subnormal.
struct Binary {
    std::uint64_t m;
    int shift;
};

std::optional<Binary> binary(double a) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) return std::nullopt;
    return Binary{(bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52), biased - 1075};
}

// a > 0 to n <= 15 significant digits without text: the digits N are the exact
// value a · 10^-j rounded to a whole number (ties to even) in 128-bit integers, and
// N · 10^j is one correctly rounded operation while |j| <= 22 (N < 2^53). None for
// a subnormal a or a result outside that range.
std::optional<double> sig_digits_exact(int n, double a) noexcept {
    const std::optional<Binary> b = binary(a);
    if (!b) return std::nullopt;
    const auto [m, shift] = *b;
    const int e2 = shift + 52;  // a is in [2^e2, 2^(e2+1))
    // floor(e2 · log10 2): the decimal exponent of a, or one below it.
    const int low = (e2 * 78913) >> 18;
    for (int e = low; e <= low + 1; ++e) {
        const int j = e - (n - 1);
        if (j < -MAX_EXACT_POWER || j > MAX_EXACT_POWER) return std::nullopt;
        // a · 10^-j as num / den; every bound below follows from |j| <= 22 and
        // 10^e <= a < 10^(e+2), so nothing reaches 2^127.
        u128 num = m;
        u128 den = 1;
        if (j <= 0) num *= POW10[static_cast<std::size_t>(-j)];
        else den = POW10[static_cast<std::size_t>(j)];
        u128 q = 0;
        u128 r = 0;
        if (shift < 0 && j <= 0) {
            // A power-of-two denominator: the common case, all shifts.
            den <<= -shift;
            q = num >> -shift;
            r = num & (den - 1);
        } else {
            if (shift >= 0) num <<= shift;
            else den <<= -shift;
            q = num / den;
            r = num % den;
        }
        if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
        if (q > POW10[static_cast<std::size_t>(n)]) continue;  // e was one too low
        return exact_scaled(static_cast<std::uint64_t>(q), j);
    }
    return std::nullopt;
}

constexpr std::uint64_t TWO_53 = std::uint64_t{1} << 53;

// a > 0 to `digits` places, halves away from zero, without text. The shortest
// digits of a lie within half a unit in the last place (ulp) of its exact value,
// so both round alike unless that value is within half an ulp of a half-way point;
// then, or outside the ranges where every quantity fits in 128 bits, none.
std::optional<double> half_away_exact(std::int32_t digits, double a) noexcept {
    if (digits < -MAX_EXACT_POWER || digits > MAX_EXACT_POWER) return std::nullopt;
    const std::optional<Binary> b = binary(a);
    if (!b) return std::nullopt;
    const auto [m, shift] = *b;
    // From 2^52 up a is whole, and its shortest digits end before any decimal place.
    if (shift >= 0 && digits >= 0) return a;

    // a · 10^digits = num / den, with one ulp of a worth `ulp` in units of 1/den.
    u128 num = m;
    u128 den = 1;
    u128 ulp = 1;
    u128 q = 0;
    u128 r = 0;
    if (digits >= 0) {
        if (shift < -126) return std::nullopt;
        num *= POW10[static_cast<std::size_t>(digits)];
        ulp = POW10[static_cast<std::size_t>(digits)];
        den <<= -shift;
        q = num >> -shift;
        r = num & (den - 1);
    } else {
        if (shift > 60 || shift < -52) return std::nullopt;
        den = POW10[static_cast<std::size_t>(-digits)];
        if (shift >= 0) {
            num <<= shift;
            ulp <<= shift;
        } else {
            den <<= -shift;
        }
        q = num / den;
        r = num % den;
    }
    const u128 twice = 2 * r;
    const u128 off_half = twice > den ? twice - den : den - twice;
    if (off_half <= ulp) return std::nullopt;
    if (twice > den) ++q;
    if (q == 0) return 0.0;
    if (q > TWO_53) return std::nullopt;
    return exact_scaled(static_cast<std::uint64_t>(q), -digits);
}

}  // namespace

double round_half_away(std::int32_t digits, double x) noexcept {
    if (x == 0 || !std::isfinite(x)) return x;
    if (const std::optional<double> r = half_away_exact(digits, std::fabs(x))) return *r == 0 ? 0 : std::copysign(*r, x);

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
    const int power = out_exponent - count;
    if (count <= 15 && power >= -MAX_EXACT_POWER && power <= MAX_EXACT_POWER) {
        std::uint64_t whole = 0;
        for (int i = 0; i < count; ++i) whole = whole * 10 + static_cast<std::uint64_t>(start[i] - '0');
        return std::copysign(exact_scaled(whole, power), x);
    }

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
    if (places < 15) {
        if (const std::optional<double> r = sig_digits_exact(places + 1, std::fabs(x))) return std::copysign(*r, x);
    }
    // to_chars with a precision rounds the exact binary value, ties to even.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, places);
    if (written.ec != std::errc()) return x;
    return read_back(text, written.ptr).value_or(x);
}

}  // namespace orlith_functions::util
