/*
 * Implements the bitwise and comparison functions on worksheet numbers. The bitwise ones pass
 * through operand, which admits whole numbers below 2^48, and then through combine or shift; such
 * values convert between double and integer without loss. The comparisons go through compare
 * instead, which accepts any number and answers 1 or 0.
 */
#include <cmath>
#include <cstdint>

#include "engineering/rows.h"
#include "orlith_core/num.h"

namespace orlith_functions::engineering {
namespace {

using orlith_core::value::CellError;

const double TWO_48 = std::ldexp(1.0, 48);
// Applies to the truncated count, so 53.9 passes as 53. It also keeps the integer right shift
// below the 64-bit width, past which C++ leaves the result undefined.
constexpr double MAX_SHIFT = 53;

// A whole number from 0 below 2^48, checked in double before the cast.
ErrorOr<std::uint64_t> operand(std::span<const Arg> args, std::size_t i) {
    const ErrorOr<double> x = util::num(args, i);
    if (!x) return x.error();
    const double v = x.value();
    // The range test is negated so that NaN is refused here and never reaches the cast.
    if (!(v >= 0 && v < TWO_48) || v != std::trunc(v)) return CellError::Num;
    return static_cast<std::uint64_t>(v);
}

template <typename Op>
Value combine(std::span<const Arg> args, Op op) {
    // The first operand's error wins over the second's. The operations used here set no bit above
    // the operands' own, so the result also fits a double exactly: 5 and 3 give 1 for AND, 7 for
    // OR and 6 for XOR.
    const ErrorOr<std::uint64_t> a = operand(args, 0);
    if (!a) return util::finish(a.error());
    const ErrorOr<std::uint64_t> b = operand(args, 1);
    if (!b) return util::finish(b.error());
    return util::finish(Value::number(static_cast<double>(op(a.value(), b.value()))));
}

// BITLSHIFT (direction 1) and BITRSHIFT (-1): a negative count shifts the other way.
Value shift(std::span<const Arg> args, int direction) {
    const ErrorOr<std::uint64_t> n = operand(args, 0);
    if (!n) return util::finish(n.error());
    const ErrorOr<double> s = util::num(args, 1);
    if (!s) return util::finish(s.error());
    const double count = std::trunc(s.value());
    if (!(std::fabs(count) <= MAX_SHIFT)) return util::finish(CellError::Num);
    // The sign now holds the real direction. A right shift of 5 by -2 gives left = 2 and the
    // result 20; a left shift of 13 by -2 gives left = -2 and the result 3.
    const int left = direction * orlith_core::num::saturating_cast<int>(count);
    if (left >= 0) {
        // Exact: n is below 2^48 and the result is refused from 2^48 up.
        const double r = std::ldexp(static_cast<double>(n.value()), left);
        if (r >= TWO_48) return util::finish(CellError::Num);
        return util::finish(Value::number(r));
    }
    // Here left is negative, so -left is a positive shift count; bits pushed out at the low end
    // are dropped.
    return util::finish(Value::number(static_cast<double>(n.value() >> -left)));
}

// DELTA and GESTEP: argument 1 defaults to 0 only when the call has one argument.
template <typename Test>
Value compare(std::span<const Arg> args, Test test) {
    const ErrorOr<double> a = util::num(args, 0);
    if (!a) return util::finish(a.error());
    const ErrorOr<double> b = util::opt_num(args, 1, 0);
    if (!b) return util::finish(b.error());
    return util::finish(Value::number(test(a.value(), b.value()) ? 1 : 0));
}

}  // namespace

Value bit_and(std::span<const Arg> args, Ctx&) {
    return combine(args, [](std::uint64_t a, std::uint64_t b) { return a & b; });
}
Value bit_or(std::span<const Arg> args, Ctx&) {
    return combine(args, [](std::uint64_t a, std::uint64_t b) { return a | b; });
}
Value bit_xor(std::span<const Arg> args, Ctx&) {
    return combine(args, [](std::uint64_t a, std::uint64_t b) { return a ^ b; });
}
Value bit_lshift(std::span<const Arg> args, Ctx&) { return shift(args, 1); }
Value bit_rshift(std::span<const Arg> args, Ctx&) { return shift(args, -1); }

// Equality is exact, with no tolerance for rounding.
Value delta(std::span<const Arg> args, Ctx&) {
    return compare(args, [](double a, double b) { return a == b; });
}
Value gestep(std::span<const Arg> args, Ctx&) {
    return compare(args, [](double a, double b) { return a >= b; });
}

}  // namespace orlith_functions::engineering
