#include "orlith_functions/math/elementary.h"

#include <cmath>
#include <numbers>

#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr double PI = std::numbers::pi;
// 2^27: the trigonometric rows refuse angles from here on.
constexpr double TRIG_LIMIT = 134217728.0;

using Rule = ErrorOr<double> (*)(double x);

// A row of one number: argument 0 read as a number, then the rule.
Value of_one(std::span<const Arg> args, Rule rule) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return util::finish(x.error());
    return finish_number(rule(x.value()));
}

bool angle_too_large(double x) noexcept { return !(std::fabs(x) < TRIG_LIMIT); }

ErrorOr<double> raised(double number, double exponent) {
    if (number == 0) {
        if (exponent == 0) return CellError::Num;
        if (exponent < 0) return CellError::Div0;
        return 0.0;
    }
    if (number < 0 && exponent != std::trunc(exponent)) return CellError::Num;
    return std::pow(number, exponent);
}

ErrorOr<double> logarithm(double number, double base) {
    if (number <= 0 || base <= 0) return CellError::Num;
    if (base == 1) return CellError::Div0;
    // The exact logarithms keep LOG(8, 2) and LOG(1000) whole.
    if (base == 10) return std::log10(number);
    if (base == 2) return std::log2(number);
    return std::log(number) / std::log(base);
}

}  // namespace

Value abs(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return std::fabs(x); });
}

Value sign(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; });
}

Value sqrt(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (x < 0) return CellError::Num;
        return std::sqrt(x);
    });
}

Value sqrtpi(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (x < 0) return CellError::Num;
        return std::sqrt(x * PI);
    });
}

Value exp(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return std::exp(x); });
}

Value ln(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (x <= 0) return CellError::Num;
        return std::log(x);
    });
}

Value log10(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (x <= 0) return CellError::Num;
        return std::log10(x);
    });
}

Value power(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> number = util::num(args, 0);
    if (!number) return util::finish(number.error());
    const ErrorOr<double> exponent = util::num(args, 1);
    if (!exponent) return util::finish(exponent.error());
    return finish_number(raised(number.value(), exponent.value()));
}

Value log(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> number = util::num(args, 0);
    if (!number) return util::finish(number.error());
    const ErrorOr<double> base = util::opt_num(args, 1, 10);
    if (!base) return util::finish(base.error());
    return finish_number(logarithm(number.value(), base.value()));
}

Value pi(std::span<const Arg>, Ctx&) { return Value::number(PI); }

Value sin(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        return std::sin(x);
    });
}

Value cos(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        return std::cos(x);
    });
}

Value tan(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        return std::tan(x);
    });
}

Value cot(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        if (x == 0) return CellError::Div0;
        return 1 / std::tan(x);
    });
}

Value csc(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        if (x == 0) return CellError::Div0;
        return 1 / std::sin(x);
    });
}

Value sec(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        return 1 / std::cos(x);
    });
}

Value asin(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (std::fabs(x) > 1) return CellError::Num;
        return std::asin(x);
    });
}

Value acos(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (std::fabs(x) > 1) return CellError::Num;
        return std::acos(x);
    });
}

Value atan(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return std::atan(x); });
}

Value acot(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return PI / 2 - std::atan(x); });
}

Value atan2(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return util::finish(x.error());
    const ErrorOr<double> y = util::num(args, 1);
    if (!y) return util::finish(y.error());
    if (x.value() == 0 && y.value() == 0) return util::finish(CellError::Div0);
    return finish_number(std::atan2(y.value(), x.value()));
}

Value degrees(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return x * 180 / PI; });
}

Value radians(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return x * PI / 180; });
}

Value sinh(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return std::sinh(x); });
}

Value cosh(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return std::cosh(x); });
}

Value tanh(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return std::tanh(x); });
}

Value coth(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        if (x == 0) return CellError::Div0;
        return 1 / std::tanh(x);
    });
}

Value csch(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        if (x == 0) return CellError::Div0;
        return 1 / std::sinh(x);
    });
}

Value sech(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (angle_too_large(x)) return CellError::Num;
        return 1 / std::cosh(x);
    });
}

Value asinh(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> { return std::asinh(x); });
}

Value acosh(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (x < 1) return CellError::Num;
        return std::acosh(x);
    });
}

Value atanh(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (!(std::fabs(x) < 1)) return CellError::Num;
        return 0.5 * std::log1p(2 * x / (1 - x));
    });
}

Value acoth(std::span<const Arg> args, Ctx&) {
    return of_one(args, [](double x) -> ErrorOr<double> {
        if (std::fabs(x) <= 1) return CellError::Num;
        return 0.5 * std::log((1 + x) / (x - 1));
    });
}

}  // namespace orlith_functions::math
