#include "orlith_functions/stat/continuous.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orlith_functions/special.h"
#include "scalars.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;

constexpr double SQRT_2 = 1.4142135623730951;
constexpr double SQRT_2PI = 2.5066282746310002;

double density(double z) { return std::exp(-0.5 * z * z) / SQRT_2PI; }

struct Bounds {
    double a = 0;
    double b = 1;
};

// The bounds A and B at positions first and first + 1, defaulting to 0 and 1;
// B ≤ A is #NUM! once A's position is present.
ErrorOr<Bounds> bounds(std::span<const Arg> args, std::size_t first) {
    Bounds out;
    if (given(args, first)) {
        const ErrorOr<double> a = util::num(args, first);
        if (!a) return a.error();
        out.a = a.value();
    }
    if (given(args, first + 1)) {
        const ErrorOr<double> b = util::num(args, first + 1);
        if (!b) return b.error();
        out.b = b.value();
    }
    if (args.size() > first && out.b <= out.a) return CellError::Num;
    return out;
}

// A density at the end of its support with the given shape: #NUM! below 1,
// `at_one` at 1 and 0 above.
ErrorOr<double> edge_density(double shape, double at_one) {
    if (shape < 1) return CellError::Num;
    return shape == 1 ? at_one : 0.0;
}

}  // namespace

// Checks: σ ≤ 0.
ErrorOr<double> norm_dist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 3);
    if (!cum) return cum.error();
    const auto [x, mean, sd] = a.value();
    if (sd <= 0) return CellError::Num;
    const double z = (x - mean) / sd;
    return cum.value() ? special::norm_cdf(z) : density(z) / sd;
}

// Checks: none.
ErrorOr<double> norm_s_dist(std::span<const Arg> args) {
    const ErrorOr<double> z = util::num(args, 0);
    if (!z) return z.error();
    bool cumulative = true;
    if (args.size() > 1) {
        const ErrorOr<bool> cum = util::boolean(args, 1);
        if (!cum) return cum.error();
        cumulative = cum.value();
    }
    return cumulative ? special::norm_cdf(z.value()) : density(z.value());
}

// Checks: not 0 < p < 1; σ ≤ 0.
ErrorOr<double> norm_inv_fn(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const auto [p, mean, sd] = a.value();
    if (!(p > 0 && p < 1) || sd <= 0) return CellError::Num;
    return mean + sd * special::norm_inv(p);
}

// Checks: not 0 < p < 1.
ErrorOr<double> norm_s_inv(std::span<const Arg> args) {
    const ErrorOr<double> p = util::num(args, 0);
    if (!p) return p.error();
    if (!(p.value() > 0 && p.value() < 1)) return CellError::Num;
    return special::norm_inv(p.value());
}

// Checks: x ≤ 0; σ ≤ 0.
ErrorOr<double> lognorm_dist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    bool cumulative = true;
    if (args.size() > 3) {
        const ErrorOr<bool> cum = util::boolean(args, 3);
        if (!cum) return cum.error();
        cumulative = cum.value();
    }
    const auto [x, mean, sd] = a.value();
    if (x <= 0 || sd <= 0) return CellError::Num;
    const double z = (std::log(x) - mean) / sd;
    return cumulative ? special::norm_cdf(z) : density(z) / (x * sd);
}

// Checks: not 0 < p < 1; σ ≤ 0.
ErrorOr<double> lognorm_inv(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const auto [p, mean, sd] = a.value();
    if (!(p > 0 && p < 1) || sd <= 0) return CellError::Num;
    return std::exp(special::norm_inv(p) * sd + mean);
}

// Checks: x < 0; λ ≤ 0.
ErrorOr<double> expon_dist(std::span<const Arg> args) {
    const auto a = scalars<2>(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 2);
    if (!cum) return cum.error();
    const auto [x, lambda] = a.value();
    if (x < 0 || lambda <= 0) return CellError::Num;
    return cum.value() ? -std::expm1(-lambda * x) : lambda * std::exp(-lambda * x);
}

// Checks: x < 0; α ≤ 0; β ≤ 0.
ErrorOr<double> weibull_dist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 3);
    if (!cum) return cum.error();
    const auto [x, alpha, beta] = a.value();
    if (x < 0 || alpha <= 0 || beta <= 0) return CellError::Num;
    const double c = std::pow(x / beta, alpha);
    if (cum.value()) return -std::expm1(-c);
    return alpha / std::pow(beta, alpha) * std::pow(x, alpha - 1) * std::exp(-c);
}

// Checks: the value is not finite (in the row's finish).
ErrorOr<double> gamma_fn(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    return special::gamma(x.value());
}

// Checks: x ≤ 0.
ErrorOr<double> gammaln(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    if (x.value() <= 0) return CellError::Num;
    // ln Γ vanishes at 1 and 2, where the Lanczos sum keeps its absolute
    // accuracy only; the C library expands about both zeros.
    if (std::fabs(x.value() - 1) < 0.25 || std::fabs(x.value() - 2) < 0.25) {
        int sign = 0;
        return ::lgamma_r(x.value(), &sign);
    }
    return special::ln_gamma(x.value());
}

// Checks: x < 0; α ≤ 0; β ≤ 0. The density at 0 depends on α alone.
ErrorOr<double> gamma_dist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 3);
    if (!cum) return cum.error();
    const auto [x, alpha, beta] = a.value();
    if (x < 0 || alpha <= 0 || beta <= 0) return CellError::Num;
    if (cum.value()) return special::reg_gamma_p(alpha, x / beta);
    if (x == 0) return edge_density(alpha, 1 / beta);
    // x^(α−1) e^(−x/β) / (β^α Γ(α)) is the Poisson mass of α − 1 at x/β, over β.
    if (alpha > special::SADDLE_SIZE) return special::poisson_mass(alpha - 1, x / beta) / beta;
    return std::exp((alpha - 1) * std::log(x) - x / beta - alpha * std::log(beta) - special::ln_gamma(alpha));
}

// Checks: not 0 ≤ p < 1; α ≤ 0; β ≤ 0.
ErrorOr<double> gamma_inv(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const auto [p, alpha, beta] = a.value();
    if (!(p >= 0 && p < 1) || alpha <= 0 || beta <= 0) return CellError::Num;
    if (p == 0) return 0.0;
    const auto cdf = [alpha = alpha, beta = beta](double x) { return special::reg_gamma_p(alpha, x / beta); };
    return special::invert(cdf, p, 0, std::max(alpha * beta, 0.001), std::numeric_limits<double>::max());
}

// Reads x, α, β, cum, then A and B when given. Checks: B ≤ A (with five or
// more arguments); x > B; α ≤ 0; β ≤ 0; x < A.
ErrorOr<double> beta_dist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 3);
    if (!cum) return cum.error();
    const ErrorOr<Bounds> range = bounds(args, 4);
    if (!range) return range.error();
    const auto [x, alpha, beta] = a.value();
    const auto [lo, hi] = range.value();
    if (x > hi || alpha <= 0 || beta <= 0 || x < lo) return CellError::Num;
    const double z = (x - lo) / (hi - lo);
    if (cum.value()) return special::reg_inc_beta(z, alpha, beta);
    const double ln_b = special::ln_beta(alpha, beta);
    const double at_one = std::exp(-ln_b) / (hi - lo);
    if (z == 0) return edge_density(alpha, at_one);
    if (z == 1) return edge_density(beta, at_one);
    // Γ(α + β)/(Γ(α) Γ(β)) z^(α−1) (1 − z)^(β−1) is α + β − 1 times a binomial mass.
    if (alpha >= 1 && beta >= 1 && alpha + beta > special::SADDLE_SIZE)
        return special::binomial_mass(alpha - 1, alpha + beta - 2, z, 1 - z) * (alpha + beta - 1) / (hi - lo);
    return std::exp((alpha - 1) * std::log(z) + (beta - 1) * std::log(1 - z) - ln_b) / (hi - lo);
}

// Reads x, α, β, then A and B when given. Checks: B ≤ A (with four or more
// arguments); x > B; α ≤ 0; β ≤ 0; x < A.
ErrorOr<double> betadist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const ErrorOr<Bounds> range = bounds(args, 3);
    if (!range) return range.error();
    const auto [x, alpha, beta] = a.value();
    const auto [lo, hi] = range.value();
    if (x > hi || alpha <= 0 || beta <= 0 || x < lo) return CellError::Num;
    return special::reg_inc_beta((x - lo) / (hi - lo), alpha, beta);
}

// Reads p, α, β, then A and B when given. Checks: A ≥ B (with four or more
// arguments); α ≤ 0; β ≤ 0; p < 0; p > 1. The search never widens past 1.
ErrorOr<double> beta_inv(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const ErrorOr<Bounds> range = bounds(args, 3);
    if (!range) return range.error();
    const auto [p, alpha, beta] = a.value();
    const auto [lo, hi] = range.value();
    if (alpha <= 0 || beta <= 0 || p < 0 || p > 1) return CellError::Num;
    double z = p;  // 0 and 1 are their own quantiles
    if (p > 0 && p < 1) {
        const auto cdf = [alpha = alpha, beta = beta](double x) { return special::reg_inc_beta(x, alpha, beta); };
        z = special::invert(cdf, p, 0, 1, 1);
    }
    return (hi - lo) * z + lo;
}

// Checks: |x| ≥ 1.
ErrorOr<double> fisher(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    if (std::fabs(x.value()) >= 1) return CellError::Num;
    // Near 0 the quotient's rounding is all that is left of x.
    if (std::fabs(x.value()) < 0.1) return std::atanh(x.value());
    return 0.5 * std::log((1 + x.value()) / (1 - x.value()));
}

// Checks: none.
ErrorOr<double> fisherinv(std::span<const Arg> args) {
    const ErrorOr<double> y = util::num(args, 0);
    if (!y) return y.error();
    return std::tanh(y.value());
}

// Checks: none.
ErrorOr<double> phi(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    return density(x.value());
}

// Checks: the value is not finite (in the row's finish).
ErrorOr<double> gauss(std::span<const Arg> args) {
    const ErrorOr<double> z = util::num(args, 0);
    if (!z) return z.error();
    const double u = z.value() / SQRT_2;
    if (u == 0) return 0.0;
    if (std::fabs(u) < 0.5) return special::erf_series(u) * 0.5;
    return std::copysign(special::reg_gamma_p(0.5, u * u), u) * 0.5;
}

}  // namespace orlith_functions::stat
