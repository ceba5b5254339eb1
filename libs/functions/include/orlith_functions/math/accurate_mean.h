#pragma once

#include <cmath>
#include <cstddef>
#include <span>

// The mean to the last digit, for the moments taken about it: a compensated
// sum over n, then one pass adding back the mean of the deviations from it.
// The mean is kept in two parts, so a deviation x - mean is exact to its own
// rounding even when the mean cannot be written in one double.
namespace orlith_functions::math {

// Neumaier's running sum: the rounding of each addition is kept apart.
struct CompensatedSum {
    double sum = 0;
    double lost = 0;
    void add(double x) {
        const double t = sum + x;
        lost += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    double value() const { return sum + lost; }
};

struct AccurateMean {
    double hi = 0;
    double lo = 0;  // what hi leaves out
    double value() const { return hi + lo; }
    double deviation(double x) const { return (x - hi) - lo; }
};

// The mean of n numbers whose compensated sum is `total`: `each(f)` calls
// f(x) for every one of them, walked once more to add back what the division lost.
template <typename Each>
AccurateMean refined_mean(double total, std::size_t n, Each&& each) {
    if (n == 0) return {};
    const double count = static_cast<double>(n);
    AccurateMean m{total / count, 0};
    double off = 0;
    each([&](double x) { off += x - m.hi; });
    m.lo = off / count;
    return m;
}

// `each(f)` calls f(x) for every one of the n numbers; it is walked twice.
template <typename Each>
AccurateMean accurate_mean(Each&& each, std::size_t n) {
    CompensatedSum total;
    each([&](double x) { total.add(x); });
    return refined_mean(total.value(), n, each);
}

inline AccurateMean accurate_mean(std::span<const double> xs) {
    return accurate_mean(
        [xs](auto&& f) {
            for (const double x : xs) f(x);
        },
        xs.size());
}

}  // namespace orlith_functions::math
