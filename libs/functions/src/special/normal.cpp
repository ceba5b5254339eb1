#include <cmath>
#include <limits>

#include "constants.h"
#include "orlith_functions/special.h"

namespace orlith_functions::special {
namespace {

constexpr double SQRT_2 = 1.4142135623730951;
constexpr double SQRT_PI = 1.7724538509055159;
constexpr double UPPER_TAIL = 0.97575;  // where the rational approximation's upper tail would start
constexpr double CENTRAL = 0.1;

// Acklam's rational approximation of the inverse normal distribution function
// up to its upper tail (p ≤ UPPER_TAIL).
double acklam(double p) noexcept {
    static constexpr double A[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                   1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double B[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                   6.680131188771972e+01, -1.328068155288572e+01};
    static constexpr double C[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                   -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double D[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                   3.754408661907416e+00};
    constexpr double LOW = 0.02425;

    // The lower tail's fraction in q; the caller reflects the upper tail.
    const auto tail = [](double q) {
        return (((((C[0] * q + C[1]) * q + C[2]) * q + C[3]) * q + C[4]) * q + C[5]) /
               ((((D[0] * q + D[1]) * q + D[2]) * q + D[3]) * q + 1);
    };
    if (p < LOW) return tail(std::sqrt(-2 * std::log(p)));
    const double q = p - 0.5;
    const double r = q * q;
    return (((((A[0] * r + A[1]) * r + A[2]) * r + A[3]) * r + A[4]) * r + A[5]) * q /
           (((((B[0] * r + B[1]) * r + B[2]) * r + B[3]) * r + B[4]) * r + 1);
}

}  // namespace

double erf_series(double u) noexcept {
    const double u2 = u * u;
    double t = u;  // (−1)^n u^(2n+1) / n!
    double s = u;
    for (int n = 1; n <= 59; ++n) {
        t = t * -u2 / n;
        const double term = t / (2 * n + 1);
        s = s + term;
        if (std::fabs(s) * 1e-18 > std::fabs(term)) break;
    }
    return 2 * s / SQRT_PI;
}

double norm_cdf(double x) noexcept {
    const double u = x / -SQRT_2;
    if (std::isnan(u)) return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(u) < 0.5) return u == 0 ? 0.5 : (1 - erf_series(u)) * 0.5;
    if (u >= 0.5) return reg_gamma_q(0.5, u * u) * 0.5;
    return (reg_gamma_p(0.5, u * u) + 1) * 0.5;
}

double norm_inv(double p) noexcept {
    if (!(p > 0 && p < 1)) return std::numeric_limits<double>::quiet_NaN();
    // The upper tail from its exact complement, whose digits the difference
    // with 1 would lose; near 1/2 the residual from Φ(x) − 1/2 and p − 1/2, both
    // kept whole.
    if (p > UPPER_TAIL) return -norm_inv(1 - p);
    const bool central = std::fabs(p - 0.5) < CENTRAL;
    double x = acklam(p);
    for (int i = 0; i < 2; ++i) {
        const double off = central ? -0.5 * erf_series(x / -SQRT_2) - (p - 0.5) : norm_cdf(x) - p;
        const double u = off * SQRT_2PI * std::exp(x * x / 2);
        const double next = x - u / (1 + x * u / 2);
        if (!std::isfinite(next)) break;
        x = next;
    }
    return x;
}

}  // namespace orlith_functions::special
