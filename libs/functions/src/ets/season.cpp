/*
 * Finds the season length of a series from its autocorrelation. The least-squares trend is removed
 * first, since a slope would otherwise correlate at many lags, and the highest significant local
 * peak among the remaining lags is returned, or 0 when there is none.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "line.h"
#include "orlith_functions/ets/series.h"

namespace orlith_functions::ets {

std::vector<double> detrend(std::span<const double> y) {
    const Line line = least_squares(y, 0);
    std::vector<double> r(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) r[i] = y[i] - (static_cast<double>(i) * line.slope + line.intercept);
    return r;
}

std::size_t detect_season(std::span<const double> y) {
    const std::size_t n = y.size();
    if (n < 4) return 0;
    const std::vector<double> r = detrend(y);
    double g = 0;
    double yy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        g += r[i] * r[i];
        yy += y[i] * y[i];
    }
    // A straight line leaves only rounding noise, which must not look seasonal.
    if (!std::isfinite(g) || g <= std::max(yy, std::numeric_limits<double>::min()) * 1e-20) return 0;

    // Lags stop at half the series, so a season must fit at least twice. One lag more is computed
    // to give the last candidate a right-hand neighbour.
    const std::size_t lags = std::min<std::size_t>(n / 2, static_cast<std::size_t>(MAX_SEASON));
    const std::size_t top = std::min(lags + 1, n - 1);
    std::vector<double> a(top + 1);
    for (std::size_t h = 0; h <= top; ++h) {
        double s = 0;
        for (std::size_t i = 0; i + h < n; ++i) s += r[i] * r[i + h];
        a[h] = s / g;
    }
    std::size_t best = 0;
    // A peak must exceed 2 / sqrt(n), which is 0.5 for 16 values. Raising the bar to each accepted
    // peak leaves the highest one, and the shorter lag on a tie.
    double threshold = 2 / std::sqrt(static_cast<double>(n));
    for (std::size_t h = 2; h <= lags && h <= top; ++h) {
        const double next = h + 1 <= top ? a[h + 1] : -std::numeric_limits<double>::infinity();
        if (a[h] > threshold && a[h] > a[h - 1] && a[h] >= next) {
            best = h;
            threshold = a[h];
        }
    }
    return best;
}

}  // namespace orlith_functions::ets
