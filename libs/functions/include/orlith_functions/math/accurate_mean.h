#pragma once

#include <cmath>
#include <cstddef>
#include <span>

// The mean to the last digit, for the moments taken about it: a compensated
// sum divided by n in two parts, so a deviation x - mean is exact to its own
// rounding even when the mean cannot be written in one double. One walk, in
// the numbers' order, so a caller that streams them gets the same bits.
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

// The mean of n numbers whose compensated sum is `total`: the quotient of the
// sum's leading part, and the rest from the division's exact remainder and what
// that part leaves out. An exact sum gives its quotient correctly rounded.
inline AccurateMean compensated_mean(const CompensatedSum& total, std::size_t n) {
    if (n == 0) return {};
    const double count = static_cast<double>(n);
    const double lead = total.sum + total.lost;
    // What `lead` leaves out of sum + lost (Knuth's two-sum).
    const double back = lead - total.sum;
    const double tail = (total.sum - (lead - back)) + (total.lost - back);
    const double hi = lead / count;
    return {hi, (std::fma(-hi, count, lead) + tail) / count};
}

// `each(f)` calls f(x) for every one of the n numbers.
template <typename Each>
AccurateMean accurate_mean(Each&& each, std::size_t n) {
    CompensatedSum total;
    each([&](double x) { total.add(x); });
    return compensated_mean(total, n);
}

inline AccurateMean accurate_mean(std::span<const double> xs) {
    return accurate_mean(
        [xs](auto&& f) {
            for (const double x : xs) f(x);
        },
        xs.size());
}

}  // namespace orlith_functions::math
