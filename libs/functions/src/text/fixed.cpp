/*
 * Turns a number into fixed-point decimal text, with optional thousands commas, for two worksheet
 * functions. Both send their arguments through rounded_number, which yields the rounded value
 * together with its decimals, and then hand that pair to format_fixed. That function writes the
 * magnitude alone, so each caller adds the sign itself: a leading minus in fixed, parentheses in
 * dollar.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "orlith_core/num.h"
#include "orlith_functions/text/convert.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

// A double's exact expansion has at most 1,074 places; later places are zeros.
constexpr std::int64_t MAX_EXACT_PLACES = 1'074;

// The decimals argument of FIXED and DOLLAR, truncated and held to -308..127.
ErrorOr<std::int32_t> read_decimals(std::span<const Arg> args) {
    const ErrorOr<double> d = util::opt_num(args, 1, 2);
    if (!d) return d.error();
    const double places = std::trunc(d.value());
    // Only the upper bound is an error: 127.9 truncates to 127 and passes, 128 gives #VALUE!, and
    // -400 is raised to -308 below.
    if (places > 127) return CellError::Value;
    return orlith_core::num::saturating_cast<std::int32_t>(std::max(places, -308.0));
}

struct Rounded {
    double x;
    std::int32_t decimals;
};

// The number rounded halves away from zero to the decimals asked for.
ErrorOr<Rounded> rounded_number(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    const ErrorOr<std::int32_t> decimals = read_decimals(args);
    if (!decimals) return decimals.error();
    const double r = util::round_half_away(decimals.value(), x.value());
    if (!std::isfinite(r) || std::fabs(r) >= 1e300) return CellError::Num;
    return Rounded{r, decimals.value()};
}

}  // namespace

std::string format_fixed(double x, std::int64_t decimals, bool grouping) {
    // Negative decimals have done their work in the rounding, so they print no places: 1234 at -2
    // becomes 1200 and prints as "1,200".
    const std::int64_t places = std::clamp<std::int64_t>(decimals, 0, MAX_EXACT_PLACES);
    // 309 integer digits at most, the point and the places.
    char buf[309 + 1 + MAX_EXACT_PLACES + 8];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, static_cast<int>(places));
    const std::string_view digits(buf, static_cast<std::size_t>(r.ptr - buf));
    // Without a point, find gives npos and the minimum makes the whole text the integer part.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string out;
    out.reserve(digits.size() + point / 3 + 1);
    for (std::size_t i = 0; i < point; ++i) {
        // A comma goes where the integer digits left are a multiple of three: 1234567 has point 7,
        // so commas precede i = 1 and i = 4.
        if (grouping && i > 0 && (point - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    out.append(digits.substr(point));
    if (decimals > places) out.append(static_cast<std::size_t>(decimals - places), '0');
    return out;
}

Result fixed(std::span<const Arg> args) {
    const ErrorOr<Rounded> r = rounded_number(args);
    if (!r) return r.error();
    const ErrorOr<bool> no_commas = util::opt_bool(args, 2, false);
    if (!no_commas) return no_commas.error();
    // The sign comes from the rounded value, so -0.001 at two places prints "0.00" with no minus.
    std::string out = r.value().x < 0 ? "-" : "";
    out += format_fixed(r.value().x, r.value().decimals, !no_commas.value());
    return Value::from(out);
}

Result dollar(std::span<const Arg> args) {
    const ErrorOr<Rounded> r = rounded_number(args);
    if (!r) return r.error();
    const std::string digits = format_fixed(r.value().x, r.value().decimals, true);
    return Value::from(r.value().x < 0 ? "($" + digits + ")" : "$" + digits);
}

}  // namespace orlith_functions::text
