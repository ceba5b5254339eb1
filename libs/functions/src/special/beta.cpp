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
    const double bt = std::exp(a * std::log(x) + b * std::log(1 - x) - ln_beta(a, b));
    if (x < (a + 1) / (a + b + 2)) return bt * beta_cf(a, b, x) / a;
    return 1 - bt * beta_cf(b, a, 1 - x) / b;
}

}  // namespace orlith_functions::special
