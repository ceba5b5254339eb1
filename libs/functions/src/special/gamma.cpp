#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "constants.h"
#include "lentz.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/special.h"

namespace orlith_functions::special {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int MAX_STEPS = 10'000;
constexpr double STIRLING_FROM = 100;

// Γ has poles at 0, −1, −2, ...
bool at_pole(double x) noexcept { return !std::isfinite(x) || (x <= 0 && x == std::floor(x)); }

// sin(πx) from x reduced exactly to [−1/2, 1/2]: π·x itself rounds away the
// digits that say how near x lies to a whole number, where Γ's poles are.
double sin_pi(double x) noexcept {
    double r = x - 2 * std::round(x / 2);  // exact; sin(πx) = sin(πr), r in [−1, 1]
    if (r > 0.5) r = 1 - r;
    else if (r < -0.5) r = -1 - r;
    return std::sin(std::numbers::pi * r);
}

// 2 · 3 · ... · (n − 1) for a whole n ≥ 1, multiplied in ascending order.
double factorial_below(double n) noexcept {
    double product = 1;
    for (double f = 2; f < n; ++f) product *= f;
    return product;
}

// Four terms of Stirling's series for ln Γ(x) − ((x − ½) ln x − x + ln √(2π)).
double stirling_correction(double x) noexcept {
    const double x2 = x * x;
    return 1 / (12 * x) - 1 / (360 * x * x2) + 1 / (1260 * x * x2 * x2) - 1 / (1680 * x * x2 * x2 * x2);
}

// Lanczos with g = 7 and nine coefficients: the series at z = x − 1.
double lanczos_sum(double z) noexcept {
    return 0.99999999999980993 + 676.5203681218851 / (z + 1) - 1259.1392167224028 / (z + 2) +
           771.32342877765313 / (z + 3) - 176.61502916214059 / (z + 4) + 12.507343278686905 / (z + 5) -
           0.13857109526572012 / (z + 6) + 9.9843695780195716e-6 / (z + 7) + 1.5056327351493116e-7 / (z + 8);
}

double lanczos_ln_gamma(double x) noexcept {
    const double z = x - 1;
    const double t = z + 7.5;
    return std::log(lanczos_sum(z)) + LN_SQRT_2PI + (z + 0.5) * std::log(t) - t;
}

// Γ(x) for x ≥ 1/2 without the exponential of its logarithm, whose rounding
// grows with ln Γ: below 20 from the Lanczos sum, above from Stirling's series,
// whose four terms are exact there to a rounding while the rounded Lanczos
// coefficients drift to 1e-13 near 171. Powers are taken in halves so that
// nothing overflows below 171.7.
double gamma_direct(double x) noexcept {
    if (x < 20) {
        const double z = x - 1;
        const double t = z + 7.5;
        const double half_power = std::pow(t, (z + 0.5) / 2);
        return SQRT_2PI * lanczos_sum(z) * (half_power * std::exp(-t)) * half_power;
    }
    const double half = std::pow(x, x / 2 - 0.25) * std::exp(-x / 2);  // the square root of x^(x−½) e^−x
    return SQRT_2PI * half * half * std::exp(stirling_correction(x));
}

// ln(1 + m) − m, also where the two nearly cancel.
double log1p_minus(double m) noexcept {
    if (std::fabs(m) >= 0.5) return std::log1p(m) - m;
    double power = m;
    double sum = 0;
    for (int n = 2; n < 100; ++n) {
        power *= -m;
        const double term = power / n;
        sum += term;
        if (std::fabs(term) <= std::fabs(sum) * 1e-17) break;
    }
    return sum;
}

// exp(a ln x − x − ln Γ(a)), the factor both incomplete gamma forms share.
// For large a and x near a the plain exponent is a difference of terms near
// a ln a that keeps only about 1e-16 a of it; written as a·(ln λ − λ + 1)
// with λ = x/a and Stirling's correction it keeps its relative accuracy.
double gamma_prefactor(double a, double x) noexcept {
    if (a < STIRLING_FROM || !(std::fabs(x - a) < a / 2)) return std::exp(a * std::log(x) - x - ln_gamma(a));
    const double exponent = a * log1p_minus((x - a) / a) - stirling_correction(a);
    return std::sqrt(a / (2 * std::numbers::pi)) * std::exp(exponent);
}

// Near x = a both forms need a few times √a terms.
int steps_for(double a) noexcept { return MAX_STEPS + static_cast<int>(std::min(40 * std::sqrt(a), 1e8)); }

// The series of P(a, x) without its prefactor. Near x = a it runs to a few
// times √a terms, so the running term is carried in two parts and the sum is
// compensated: plain products would drift by a rounding every term.
double lower_series(double a, double x) noexcept {
    double ap = a;
    double term = 1 / a;
    double term_lo = std::fma(-term, a, 1) / a;
    math::CompensatedSum sum;
    sum.add(term);
    sum.add(term_lo);
    const int steps = steps_for(a);
    for (int n = 0; n < steps; ++n) {
        ap += 1;
        const double ratio = x / ap;
        const double ratio_lo = std::fma(-ratio, ap, x) / ap;
        const double product = term * ratio;
        const double product_lo = std::fma(term, ratio, -product) + (term * ratio_lo + term_lo * ratio);
        term = product + product_lo;
        term_lo = product_lo - (term - product);
        sum.add(term);
        sum.add(term_lo);
        if (std::fabs(term) < std::fabs(sum.sum) * 1e-17) break;
    }
    return sum.value();
}

// The continued fraction of Q(a, x) without its prefactor.
double upper_fraction(double a, double x) noexcept {
    double b = x + 1 - a;
    double c = 1 / FPMIN;
    double d = 1 / b;
    double h = d;
    const int steps = steps_for(a);
    for (int i = 1; i <= steps; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = away_from_zero(an * d + b);
        c = away_from_zero(b + an / c);
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-17) break;
    }
    return h;
}

struct PQ {
    double p;
    double q;
};

PQ incomplete_gamma(double a, double x) noexcept {
    if (!(a > 0) || !std::isfinite(a) || !(x >= 0)) return {NaN, NaN};
    if (x == 0) return {0, 1};
    if (std::isinf(x)) return {1, 0};
    const double f = gamma_prefactor(a, x);
    if (x < a + 1) {
        const double p = lower_series(a, x) * f;
        return {p, 1 - p};
    }
    const double q = upper_fraction(a, x) * f;
    return {1 - q, q};
}

}  // namespace

double ln_gamma(double x) noexcept {
    if (at_pole(x)) return NaN;
    if (x < 0.5) return std::log(std::numbers::pi / std::fabs(sin_pi(x))) - ln_gamma(1 - x);
    if (x == std::floor(x) && x < 15) return x <= 2 ? 0 : std::log(factorial_below(x));
    return lanczos_ln_gamma(x);
}

double gamma(double x) noexcept {
    if (at_pole(x)) return NaN;
    if (x == std::floor(x) && x <= 171) return factorial_below(x);
    if (x < 0.5) return std::numbers::pi / (gamma(1 - x) * sin_pi(x));
    if (x > 171.7) return std::numeric_limits<double>::infinity();
    return gamma_direct(x);
}

double ln_beta(double a, double b) noexcept { return ln_gamma(a) + ln_gamma(b) - ln_gamma(a + b); }

double reg_gamma_p(double a, double x) noexcept { return incomplete_gamma(a, x).p; }

double reg_gamma_q(double a, double x) noexcept { return incomplete_gamma(a, x).q; }

}  // namespace orlith_functions::special
