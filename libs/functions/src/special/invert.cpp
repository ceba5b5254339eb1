#include <cmath>
#include <limits>

#include "orlith_functions/special.h"

namespace orlith_functions::special {

double invert(FnRef f, double target, double lo, double hi, double max) noexcept {
    const double fl = f(lo) - target;
    double fh = f(hi) - target;
    // Widen upwards, doubling, then past 2^200 squaring, so the bracket reaches
    // the largest double; fl keeps the sign of the first lower end. fmin caps
    // at max and ignores a max that is not a number.
    for (int i = 0; i < 220 && !(hi >= max) && fl * fh > 0; ++i) {
        lo = hi;
        hi = std::fmin(i < 200 || hi < 1 ? 2 * hi : hi * hi, max);
        fh = f(hi) - target;
    }
    const double d = f(lo) - target;
    if (d == 0) return lo;
    if (fh == 0) return hi;
    if (std::isnan(d) || std::isnan(fh) || d * fh > 0) return std::numeric_limits<double>::quiet_NaN();

    const bool d_negative = d < 0;
    for (int step = 0; step < 400; ++step) {
        // Halves in the logarithm while the ends lie orders of magnitude apart;
        // from 0, once halving has brought the upper end below 2^-60, squares it,
        // so that roots down to the smallest normal double are reached.
        const bool squaring = lo == 0 && hi < 0x1p-60;
        const double mid = squaring                    ? std::fmax(hi * hi, std::numeric_limits<double>::min())
                           : lo > 0 && hi > lo * 1e6 ? std::sqrt(lo) * std::sqrt(hi)
                                                     : (lo + hi) * 0.5;
        if (lo >= mid || mid >= hi) return mid;
        const double fm = f(mid) - target;
        // Still above the target at the smallest normal double: the root underflows.
        if (squaring && mid == std::numeric_limits<double>::min() && fm != 0 && (fm < 0) != d_negative) return 0;
        if (fm == 0) return mid;
        if ((fm < 0) == d_negative) lo = mid;
        else hi = mid;
        if (std::fabs(hi - lo) <= 1e-15 * std::fmax(std::fabs(mid), 1e-300)) return (lo + hi) * 0.5;
    }
    return (lo + hi) * 0.5;
}

}  // namespace orlith_functions::special
