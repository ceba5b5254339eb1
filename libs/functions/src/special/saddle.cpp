#include <cmath>

#include "constants.h"
#include "orlith_functions/special.h"

namespace orlith_functions::special {
namespace {

// Below this Stirling's error comes from ln Γ itself, whose rounding is then
// far below the error's size; above, from its series.
constexpr double STIRLING_SERIES_FROM = 15;

}  // namespace

double stirling_error(double n) noexcept {
    if (n <= STIRLING_SERIES_FROM) return ln_gamma(n + 1) - (n + 0.5) * std::log(n) + n - LN_SQRT_2PI;
    const double nn = n * n;
    constexpr double S0 = 1.0 / 12, S1 = 1.0 / 360, S2 = 1.0 / 1260, S3 = 1.0 / 1680, S4 = 1.0 / 1188;
    if (n > 500) return (S0 - S1 / nn) / n;
    if (n > 80) return (S0 - (S1 - S2 / nn) / nn) / n;
    if (n > 35) return (S0 - (S1 - (S2 - S3 / nn) / nn) / nn) / n;
    return (S0 - (S1 - (S2 - (S3 - S4 / nn) / nn) / nn) / nn) / n;
}

double deviance(double x, double m) noexcept {
    if (std::fabs(x - m) < 0.1 * (x + m)) {
        // x ln(x/m) + m − x as the series in v = (x − m)/(x + m), whose terms
        // do not cancel.
        const double v = (x - m) / (x + m);
        double s = (x - m) * v;
        double ej = 2 * x * v;
        const double v2 = v * v;
        for (int j = 1; j < 1000; ++j) {
            ej *= v2;
            const double next = s + ej / (2 * j + 1);
            if (next == s) return next;
            s = next;
        }
        return s;
    }
    return x * std::log(x / m) + m - x;
}

double binomial_mass(double x, double n, double p, double q) noexcept {
    if (p == 0) return x == 0 ? 1 : 0;
    if (q == 0) return x == n ? 1 : 0;
    if (x == 0) return n == 0 ? 1 : std::exp(p < 0.1 ? -deviance(n, n * q) - n * p : n * std::log(q));
    if (x == n) return std::exp(q < 0.1 ? -deviance(n, n * p) - n * q : n * std::log(p));
    if (x < 0 || x > n) return 0;
    const double lc = stirling_error(n) - stirling_error(x) - stirling_error(n - x) - deviance(x, n * p) -
                      deviance(n - x, n * q);
    // ln(1 − x/n), from the count left over where x/n is near 1 and 1 − x/n would round.
    const double left = x / n < 0.5 ? std::log1p(-x / n) : std::log((n - x) / n);
    const double lf = 2 * LN_SQRT_2PI + std::log(x) + left;
    return std::exp(lc - 0.5 * lf);
}

double poisson_mass(double x, double mean) noexcept {
    if (mean == 0) return x == 0 ? 1 : 0;
    if (x == 0) return std::exp(-mean);
    if (x < 0) return 0;
    return std::exp(-stirling_error(x) - deviance(x, mean)) / (SQRT_2PI * std::sqrt(x));
}

}  // namespace orlith_functions::special
