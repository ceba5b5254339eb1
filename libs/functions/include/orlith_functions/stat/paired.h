#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// Statistics of two paired data sets: correlation, the least-squares line of y
// on x, its forecast, and the covariances. Means are plain sums in list order;
// the sums of deviations take a second pass.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;

// Two equally long lists; entry i of both comes from the same cell position.
struct Pairs {
    std::vector<double> first;   // from argument i of `arg_pairs`
    std::vector<double> second;  // from argument j
};

// Arguments i and j walked together in row-major order, keeping the positions
// where both hold numbers. Different cell counts are #N/A (shapes are not
// compared); the first error met is the result, at one position argument i's.
ErrorOr<Pairs> arg_pairs(std::span<const Arg> args, std::size_t i, std::size_t j);

// Of arguments 0 and 1; `sample` divides by n - 1 instead of n.
ErrorOr<double> covariance(std::span<const Arg> args, bool sample);
// FORECAST(x, known_ys, known_xs); x is read before the data.
ErrorOr<double> forecast(std::span<const Arg> args);

// The rows: CORREL and PEARSON, RSQ, SLOPE, INTERCEPT, STEYX, COVARIANCE.P and
// COVAR, COVARIANCE.S. Argument 0 is y and argument 1 is x where it matters.
ErrorOr<double> correl(std::span<const Arg> args);
ErrorOr<double> rsq(std::span<const Arg> args);
ErrorOr<double> slope(std::span<const Arg> args);
ErrorOr<double> intercept(std::span<const Arg> args);
ErrorOr<double> steyx(std::span<const Arg> args);
ErrorOr<double> covariance_p(std::span<const Arg> args);
ErrorOr<double> covariance_s(std::span<const Arg> args);

}  // namespace orlith_functions::stat
