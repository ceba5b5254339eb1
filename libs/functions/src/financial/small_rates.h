#pragma once

#include <span>

// Cash-flow sums at rates near 0, where 1 + r rounds away r's own digits and a
// rate solved from them keeps only the digits that survived: there the sums
// are formed from log1p and expm1 of the rate.
namespace orlith_functions::financial {

inline constexpr double SMALL_RATE = 1e-3;

// (1 + r)^n − 1.
double grown_minus_one(double r, double n) noexcept;

// (1 + r)^n and (1 + r)^n − 1: by pow past SMALL_RATE, else from log1p and expm1.
struct Growth {
    double factor;
    double gain;
};
Growth growth(double r, double n) noexcept;

// Σ values[i] (1 + r)^(−times[i]) as the compensated sum of the values plus
// the sum of each value's change, which keeps the residual's digits where the
// values nearly cancel.
double discounted_sum(std::span<const double> values, std::span<const double> times, double r) noexcept;

}  // namespace orlith_functions::financial
