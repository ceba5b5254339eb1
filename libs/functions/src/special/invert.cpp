#include <cmath>
#include <limits>

#include "orlith_functions/special.h"

namespace orlith_functions::special {

double invert(FnRef f, double target, double lo, double hi, double max) noexcept {
    const double fl = f(lo) - target;
    double fh = f(hi) - target;
    // Widen upwards; fl keeps the sign of the first lower end. fmin caps at max
    // and ignores a max that is not a number.
    for (int i = 0; i < 200 && !(hi >= max) && fl * fh > 0; ++i) {
        lo = hi;
        hi = std::fmin(2 * hi, max);
        fh = f(hi) - target;
    }
    const double d = f(lo) - target;
    if (d == 0) return lo;
    if (fh == 0) return hi;
    if (std::isnan(d) || std::isnan(fh) || d * fh > 0) return std::numeric_limits<double>::quiet_NaN();

    const bool d_negative = d < 0;
    for (int step = 0; step < 300; ++step) {
        const double mid = (lo + hi) * 0.5;
        if (lo >= mid || mid >= hi) return mid;
        const double fm = f(mid) - target;
        if (fm == 0) return mid;
        if ((fm < 0) == d_negative) lo = mid;
        else hi = mid;
        if (std::fabs(hi - lo) <= 1e-15 * std::fmax(std::fabs(mid), 1e-300)) return (lo + hi) * 0.5;
    }
    return (lo + hi) * 0.5;
}

}  // namespace orlith_functions::special
