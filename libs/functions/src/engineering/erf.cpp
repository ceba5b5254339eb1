#include <cmath>
#include <numbers>

#include "engineering/rows.h"
#include "orlith_functions/special.h"

namespace orlith_functions::engineering {
namespace {

double erf_of(double x) {
    if (x == 0) return 0;
    if (std::fabs(x) < 0.5) return special::erf_series(x);
    const double p = special::reg_gamma_p(0.5, x * x);
    return x < 0 ? -p : p;
}

// erf(v) − erf(u) for 0 < u < v where the difference of the two erf values has
// lost its digits: as erfc(u) − erfc(v) where the two tails differ by a factor,
// else as (2/√π) e^(−u²) ∫₀^(v−u) e^(−s(2u + s)) ds by Gauss–Legendre on four
// panels, whose integrand varies by less than e there.
double erf_gap(double u, double v) {
    const double h = v - u;
    if (h * (v + u) >= 1) return special::reg_gamma_q(0.5, u * u) - special::reg_gamma_q(0.5, v * v);
    constexpr double NODES[] = {0, 0.5384693101056831, 0.9061798459386640};
    constexpr double WEIGHTS[] = {0.5688888888888889, 0.4786286704993665, 0.2369268850561891};
    constexpr int PANELS = 4;
    const double half = h / (2 * PANELS);
    const auto g = [u](double s) { return std::exp(-s * (2 * u + s)); };
    double sum = 0;
    for (int k = 0; k < PANELS; ++k) {
        const double mid = half * (2 * k + 1);
        sum += WEIGHTS[0] * g(mid);
        for (int i = 1; i < 3; ++i) sum += WEIGHTS[i] * (g(mid - half * NODES[i]) + g(mid + half * NODES[i]));
    }
    return 2 / std::sqrt(std::numbers::pi) * std::exp(-u * u) * half * sum;
}

// erf(b) − erf(a); where both lie on one side of 0 and the plain difference
// is small beside the two values, whose roundings it keeps, from erf_gap on
// the absolute values, erf being odd.
double erf_between(double a, double b) {
    const double at_a = erf_of(a);
    const double at_b = erf_of(b);
    const double plain = at_b - at_a;
    if (std::fabs(plain) >= 0.1 * std::fmax(std::fabs(at_a), std::fabs(at_b)) || !(a * b > 0)) return plain;
    const double sign = a < b ? 1 : -1;  // erf increases
    const double u = std::fmin(std::fabs(a), std::fabs(b));
    const double v = std::fmax(std::fabs(a), std::fabs(b));
    return sign * erf_gap(u, v);
}

Value erf_one(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return util::finish(x.error());
    return util::finish(Value::number(erf_of(x.value())));
}

}  // namespace

Value erf(std::span<const Arg> args, Ctx&) {
    if (!given(args, 1)) return erf_one(args);
    const ErrorOr<double> lower = util::num(args, 0);
    if (!lower) return util::finish(lower.error());
    const ErrorOr<double> upper = util::num(args, 1);
    if (!upper) return util::finish(upper.error());
    return util::finish(Value::number(erf_between(lower.value(), upper.value())));
}

Value erf_precise(std::span<const Arg> args, Ctx&) { return erf_one(args); }

Value erfc(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> read = util::num(args, 0);
    if (!read) return util::finish(read.error());
    const double x = read.value();
    if (std::fabs(x) < 0.5) return util::finish(Value::number(1 - special::erf_series(x)));
    if (x >= 0.5) return util::finish(Value::number(special::reg_gamma_q(0.5, x * x)));
    return util::finish(Value::number(1 + special::reg_gamma_p(0.5, x * x)));
}

}  // namespace orlith_functions::engineering
