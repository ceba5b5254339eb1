#include <cmath>
#include <limits>

#include "lentz.h"
#include "orlith_functions/special.h"

namespace orlith_functions::special {
namespace {

constexpr int MAX_M = 9'999;

struct Lentz {
    double c = 1;
    double d;
    double h;

    // One step with coefficient aa; returns the factor h was multiplied by.
    double step(double aa) noexcept {
        d = 1 / away_from_zero(1 + aa * d);
        c = away_from_zero(1 + aa / c);
        const double factor = d * c;
        h *= factor;
        return factor;
    }
};

// The fraction of beta_cf contracted to its even part, with partial
// denominators 1 + d(2m) + d(2m+1). Near x = 1 with a in the millions
// 1 + d(2m+1) = 1 − (a + m)(a + b + m)x / ((a + 2m)(a + 2m + 1)) is of the
// size of 1/a and the difference keeps none of its digits; it is then formed
// from y = 1 − x as ((a + 2m)(a + 2m + 1) − (a + m)(a + b + m) + (a + m)(a + b + m)y)
// over the same denominator, whichever of the two forms cancels less.
double beta_cf_pair(double a, double b, double x, double y) noexcept {
    const auto odd = [a, b, x](double m) { return -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1)); };
    const auto even = [a, b, x](double m) { return m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)); };
    const auto one_plus_odd = [a, b, y, &odd](double m) {
        const double t = -odd(m);
        const double gap = a * (2 * m + 1 - b) + 3 * m * m + m * (2 - b);
        const double rest = (a + m) * (a + b + m) * y;
        const double from_y = (gap + rest) / ((a + 2 * m) * (a + 2 * m + 1));
        // Each form's size against the sizes of what it subtracts.
        const double loss_x = 1 / std::fabs(1 - t);
        const double loss_y = (std::fabs(gap) + rest) / std::fabs(gap + rest);
        return loss_y < loss_x ? from_y : 1 - t;
    };
    double f = away_from_zero(one_plus_odd(0));
    double c = f;
    double d = 0;
    for (int m = 1; m <= MAX_M; ++m) {
        const double am = -odd(m - 1) * even(m);
        const double bm = one_plus_odd(m) + even(m);
        d = 1 / away_from_zero(bm + am * d);
        c = away_from_zero(bm + am / c);
        const double factor = c * d;
        f *= factor;
        if (std::fabs(factor - 1) < 1e-16) break;
    }
    return 1 / f;
}

}  // namespace

double beta_cf(double a, double b, double x) noexcept {
    const double d = 1 / away_from_zero(1 - (a + b) * x / (a + 1));
    Lentz f{1, d, d};
    for (int m = 1; m <= MAX_M; ++m) {
        const double m2 = 2.0 * m;
        f.step(m * (b - m) * x / ((a - 1 + m2) * (a + m2)));
        const double factor = f.step(-(a + m) * (a + b + m) * x / ((a + m2) * (a + 1 + m2)));
        if (std::fabs(factor - 1) < 1e-16) break;
    }
    return f.h;
}

double reg_inc_beta(double x, double a, double b) noexcept {
    if (!(a > 0) || !(b > 0) || !(x >= 0 && x <= 1)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return 0;
    if (x == 1) return 1;
    if (a + b > SADDLE_SIZE) return reg_inc_beta_pair(x, 1 - x, a, b);
    const double bt = std::exp(a * std::log(x) + b * std::log(1 - x) - ln_beta(a, b));
    if (x < (a + 1) / (a + b + 2)) return bt * beta_cf(a, b, x) / a;
    return 1 - bt * beta_cf(b, a, 1 - x) / b;
}

double reg_inc_beta_pair(double x, double y, double a, double b) noexcept {
    if (!(a > 0) || !(b > 0) || !(x >= 0 && y >= 0)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return 0;
    if (y == 0) return 1;
    if (a == b && x == y) return 0.5;
    // x^a y^b / B(a, b) as a binomial mass of a in a + b trials: its logarithm
    // is a difference of terms near (a + b) ln(a + b) that keeps its digits
    // only in the saddle-point form.
    const double bt = binomial_mass(a, a + b, x, y) * (a * b / (a + b));
    if (x < (a + 1) / (a + b + 2)) return bt * beta_cf_pair(a, b, x, y) / a;
    return 1 - bt * beta_cf_pair(b, a, y, x) / b;
}

}  // namespace orlith_functions::special
