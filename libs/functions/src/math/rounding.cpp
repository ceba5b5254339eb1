/*
 * Rounds numbers to decimal places, to multiples, to whole numbers or to a parity, and computes
 * remainders and quotients. The helpers read their arguments in order and hand back the first
 * error, and the functions at the end turn the outcome into a cell value. Many of them snap a
 * scaled value to 15 significant digits before taking its floor or ceiling, so that binary noise
 * in the last bits does not move the result by a whole step.
 */
#include "orlith_functions/math/rounding.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr std::int32_t MAX_DIGITS = 400;
// From here on a scaled number has no fraction left to round.
constexpr double SCALED_LIMIT = 1e17;

// The 15-digit snap.
double snap(double v) noexcept { return util::to_sig_digits(15, v); }

// 10^n by squaring from 10.0: std::pow gives other bits for some large n.
double ten_to(std::int32_t n) noexcept {
    double p = 1;
    double b = 10;
    // n must not be negative, or the cast would turn it into a huge exponent; round_dir passes
    // -digits for that case. For n = 5, binary 101, p picks up 10 and then 10^4. For n = 400 the
    // result is infinity, which round_dir handles.
    for (auto e = static_cast<std::uint32_t>(n); e != 0; e >>= 1) {
        if (e & 1) p *= b;
        b *= b;
    }
    return p;
}

// The digit count of ROUND and its kin: truncated, clamped to +-400, NaN as 0.
ErrorOr<std::int32_t> digit_count(std::span<const Arg> args) {
    const ErrorOr<double> d = util::opt_num(args, 1, 0);
    if (!d) return d.error();
    const double limit = MAX_DIGITS;
    return orlith_core::num::saturating_cast<std::int32_t>(std::clamp(std::trunc(d.value()), -limit, limit));
}

ErrorOr<double> to_digits(std::span<const Arg> args, bool away) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    const ErrorOr<std::int32_t> digits = digit_count(args);
    if (!digits) return digits.error();
    return round_dir(digits.value(), away, x.value());
}

ErrorOr<double> half_away(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    const ErrorOr<std::int32_t> digits = digit_count(args);
    if (!digits) return digits.error();
    return util::round_half_away(digits.value(), x.value());
}

// Two numbers read in order: the first failure is the result.
struct Pair {
    double a;
    double b;
};

ErrorOr<Pair> two_numbers(std::span<const Arg> args) {
    const ErrorOr<double> a = util::num(args, 0);
    if (!a) return a.error();
    const ErrorOr<double> b = util::num(args, 1);
    if (!b) return b.error();
    return Pair{a.value(), b.value()};
}

// The optional significance of the .MATH and .PRECISE rows: 1 when absent or
// written empty, while an empty cell reads as 0.
ErrorOr<double> significance(std::span<const Arg> args) {
    // Only an empty value that did not come from a reference counts as left out. An empty cell
    // goes on to the numeric read, and the resulting 0 makes the callers return 0.
    if (args.size() < 2 || (args[1].value.is_empty() && !args[1].from_ref)) return 1.0;
    return util::num(args, 1);
}

ErrorOr<Pair> number_and_significance(std::span<const Arg> args) {
    const ErrorOr<double> number = util::num(args, 0);
    if (!number) return number.error();
    const ErrorOr<double> s = significance(args);
    if (!s) return s.error();
    return Pair{number.value(), s.value()};
}

ErrorOr<double> to_multiple(std::span<const Arg> args) {
    const ErrorOr<Pair> p = two_numbers(args);
    if (!p) return p.error();
    const auto [number, multiple] = p.value();
    // Zeros are settled first: they avoid a division by zero, and the sign test below would treat
    // 0 as negative.
    if (number == 0 || multiple == 0) return 0.0;
    if ((number > 0) != (multiple > 0)) return CellError::Num;
    // The signs agree here, so the quotient is positive and halves go away from zero for negative
    // pairs too: -10 with -3 gives 3.33, then 3, then -9.
    return snap(util::round_half_away(0, number / multiple) * multiple);
}

ErrorOr<double> ceiling_of(std::span<const Arg> args) {
    const ErrorOr<Pair> p = two_numbers(args);
    if (!p) return p.error();
    const auto [number, s] = p.value();
    if (number == 0 || s == 0) return 0.0;
    if (number > 0 && s < 0) return CellError::Num;
    // The sign of s sets the direction for negative numbers: -7 with 2 gives ceil(-3.5) * 2 = -6,
    // while -7 with -2 gives ceil(3.5) * -2 = -8.
    return snap(s * std::ceil(snap(number / s)));
}

ErrorOr<double> floor_of(std::span<const Arg> args) {
    const ErrorOr<Pair> p = two_numbers(args);
    if (!p) return p.error();
    const auto [number, s] = p.value();
    // Unlike in ceiling_of, a zero significance is a division error here unless the number is zero
    // too.
    if (s == 0) return number == 0 ? ErrorOr<double>(0.0) : CellError::Div0;
    if (number == 0) return 0.0;
    if (number > 0 && s < 0) return CellError::Num;
    // Negative numbers go the opposite way to ceiling_of: -7 with 2 gives -8, and -7 with -2 gives
    // floor(3.5) * -2 = -6.
    return snap(std::floor(snap(number / s)) * s);
}

// CEILING.MATH (up) and FLOOR.MATH; a non-zero mode turns negative numbers the other way.
ErrorOr<double> math_multiple(std::span<const Arg> args, bool up) {
    const ErrorOr<Pair> p = number_and_significance(args);
    if (!p) return p.error();
    const ErrorOr<double> mode = util::opt_num(args, 2, 0);
    if (!mode) return mode.error();
    const auto [number, significance] = p.value();
    if (number == 0 || significance == 0) return 0.0;
    const double s = std::fabs(significance);
    const double q = snap(number / s);
    const bool turned = number < 0 && mode.value() != 0;
    // The direction flips when exactly one of the two flags is set. For -7 with 2, rounding up
    // gives ceil(-3.5) * 2 = -6, and with a non-zero mode floor(-3.5) * 2 = -8.
    return snap(s * (up != turned ? std::ceil(q) : std::floor(q)));
}

ErrorOr<double> floor_precise_of(std::span<const Arg> args) {
    const ErrorOr<Pair> p = number_and_significance(args);
    if (!p) return p.error();
    const auto [number, significance] = p.value();
    if (number == 0 || significance == 0) return 0.0;
    // The sign of the significance is dropped, so -7 gives -8 with either 2 or -2.
    const double s = std::fabs(significance);
    return snap(std::floor(snap(number / s)) * s);
}

ErrorOr<double> whole(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    // This goes down, not towards zero, so -2.5 gives -3. The value is not snapped first.
    return std::floor(x.value());
}

// EVEN (to_odd false) and ODD: away from zero to the next whole number of that parity.
ErrorOr<double> to_parity(std::span<const Arg> args, bool to_odd) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    // Working on the magnitude makes the ceiling point away from zero for both signs; the sign
    // returns at the end. -1.5 becomes 2, which is the even result, while the odd one goes on to 3
    // and so to -3. Zero gives 0 for even and 1 for odd.
    double r = std::ceil(snap(std::fabs(x.value())));
    const bool is_even = r - std::trunc(r / 2) * 2 == 0;
    if (is_even == to_odd) r += 1;
    return x.value() < 0 ? -r : r;
}

ErrorOr<double> remainder(std::span<const Arg> args) {
    const ErrorOr<Pair> p = two_numbers(args);
    if (!p) return p.error();
    const auto [number, divisor] = p.value();
    if (divisor == 0) return CellError::Div0;
    // Taking the floor gives the remainder the sign of the divisor: -7 by 3 is -7 - (-3 * 3) = 2.
    const double e = number - std::floor(number / divisor) * divisor;
    // Rounding in the division can leave e on the wrong side of zero; adding one divisor brings it
    // back to the divisor's sign.
    if (e != 0 && (e < 0) != (divisor < 0)) return e + divisor;
    // A remainder must be smaller than its divisor in magnitude, so one that is not counts as 0.
    if (std::fabs(e) >= std::fabs(divisor)) return 0.0;
    return snap(e);
}

ErrorOr<double> quotient_of(std::span<const Arg> args) {
    const ErrorOr<Pair> p = two_numbers(args);
    if (!p) return p.error();
    const auto [numerator, denominator] = p.value();
    if (denominator == 0) return CellError::Div0;
    return std::trunc(snap(numerator / denominator));
}

}  // namespace

double round_dir(std::int32_t digits, bool away, double x) noexcept {
    if (x == 0 || !std::isfinite(x)) return x;
    // Past 400 places 10^digits is as infinite as at 400.
    digits = std::clamp(digits, -MAX_DIGITS, MAX_DIGITS);
    // From here on only the magnitude is rounded, so away maps to the ceiling and its opposite to
    // the floor for both signs. The sign is put back at the end.
    const double a = snap(std::fabs(x));
    double r = 0;
    if (digits >= 0) {
        const double p = ten_to(digits);
        double y = a * p;
        // A number this large at the wanted place, or one whose scaling overflows, is returned as
        // it came, without the snap.
        if (!std::isfinite(y) || y >= SCALED_LIMIT) return x;
        // 1.1 * 100 comes out slightly above 110 in binary. Without the snap, rounding 1.1 up to 2
        // places would reach 111 and give 1.11.
        if (y != 0) y = snap(y);
        r = snap((away ? std::ceil(y) : std::floor(y)) / p);
    } else {
        // Dividing by a whole power of ten avoids the inexact 10^-n. For 1234 and -2 digits, y is
        // 12.34, which gives 1300 away from zero and 1200 towards it.
        const double p = ten_to(-digits);
        double y = a / p;
        if (!std::isfinite(y) || y >= SCALED_LIMIT) return x;
        if (y != 0) y = snap(y);
        const double w = away ? std::ceil(y) : std::floor(y);
        // 0 · ∞ would be NaN where 10^-digits overflows; rounding up keeps that #NUM!.
        r = away || w != 0 ? w * p : 0;
    }
    return x < 0 ? -r : r;
}

// Mirrors floor_precise_of with the ceiling, so -7 gives -6 with either 2 or -2. It sits outside
// the unnamed namespace, which gives it external linkage.
ErrorOr<double> ceiling_precise(std::span<const Arg> args) {
    const ErrorOr<Pair> p = number_and_significance(args);
    if (!p) return p.error();
    const auto [number, significance] = p.value();
    if (number == 0 || significance == 0) return 0.0;
    const double s = std::fabs(significance);
    return snap(std::ceil(snap(number / s)) * s);
}

Value round(std::span<const Arg> args, Ctx&) { return finish_number(half_away(args)); }
Value roundup(std::span<const Arg> args, Ctx&) { return finish_number(to_digits(args, true)); }
Value rounddown(std::span<const Arg> args, Ctx&) { return finish_number(to_digits(args, false)); }
Value mround(std::span<const Arg> args, Ctx&) { return finish_number(to_multiple(args)); }
Value ceiling(std::span<const Arg> args, Ctx&) { return finish_number(ceiling_of(args)); }
Value ceiling_math(std::span<const Arg> args, Ctx&) { return finish_number(math_multiple(args, true)); }
// The call with one argument picks the overload above that returns a number or an error, so this
// does not call itself.
Value ceiling_precise(std::span<const Arg> args, Ctx&) { return finish_number(ceiling_precise(args)); }
Value floor(std::span<const Arg> args, Ctx&) { return finish_number(floor_of(args)); }
Value floor_math(std::span<const Arg> args, Ctx&) { return finish_number(math_multiple(args, false)); }
Value floor_precise(std::span<const Arg> args, Ctx&) { return finish_number(floor_precise_of(args)); }
Value int_(std::span<const Arg> args, Ctx&) { return finish_number(whole(args)); }
Value even(std::span<const Arg> args, Ctx&) { return finish_number(to_parity(args, false)); }
Value odd(std::span<const Arg> args, Ctx&) { return finish_number(to_parity(args, true)); }
Value mod(std::span<const Arg> args, Ctx&) { return finish_number(remainder(args)); }
Value quotient(std::span<const Arg> args, Ctx&) { return finish_number(quotient_of(args)); }

}  // namespace orlith_functions::math
