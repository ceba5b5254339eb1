/*
 * Forms compound growth and discounted sums through logarithms where adding a tiny rate to 1 would
 * lose digits.
 */
#include "small_rates.h"

#include <cmath>

#include "orlith_functions/math/accurate_mean.h"

namespace orlith_functions::financial {

double grown_minus_one(double r, double n) noexcept { return std::expm1(n * std::log1p(r)); }

Growth growth(double r, double n) noexcept {
    // A rate of exactly SMALL_RATE already takes the pow branch.
    if (std::fabs(r) < SMALL_RATE) {
        const double gain = grown_minus_one(r, n);
        return {1 + gain, gain};
    }
    const double factor = std::pow(1 + r, n);
    return {factor, factor - 1};
}

double discounted_sum(std::span<const double> values, std::span<const double> times, double r) noexcept {
    const double ln_growth = std::log1p(r);
    math::CompensatedSum whole;
    math::CompensatedSum change;
    for (std::size_t i = 0; i < values.size(); ++i) {
        whole.add(values[i]);
        // At a rate of 0 the change is 0 and the result is the plain sum. times must hold at least
        // as many entries as values.
        change.add(values[i] * std::expm1(-times[i] * ln_growth));
    }
    return whole.value() + change.value();
}

}  // namespace orlith_functions::financial
