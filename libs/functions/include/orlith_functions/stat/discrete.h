#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// The binomial, Poisson, hypergeometric and negative binomial distributions and
// PROB. Counts are truncated toward zero in double before they are checked;
// probabilities and means are not. Every mass is formed in logarithms.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;

// The logarithm of the binomial coefficient C(n, k).
double ln_comb(double n, double k) noexcept;
// The binomial mass of k successes in n trials and the cumulative probability
// of at most k: summed from 0 upwards up to 10,000 trials, beyond that the
// incomplete beta function.
double binom_pmf(double k, double n, double p) noexcept;
double binom_cdf(double k, double n, double p) noexcept;
// The smallest count whose cumulative probability reaches alpha, by bisection;
// the arguments are already checked.
double binom_inv(double n, double p, double alpha) noexcept;

// The rows; each one's comment in discrete.cpp lists what it reads and checks, in order.
ErrorOr<double> binom_dist(std::span<const Arg> args);        // BINOM.DIST, BINOMDIST
ErrorOr<double> binom_dist_range(std::span<const Arg> args);  // BINOM.DIST.RANGE
ErrorOr<double> binom_inv(std::span<const Arg> args);         // BINOM.INV, CRITBINOM
ErrorOr<double> poisson_dist(std::span<const Arg> args);      // POISSON.DIST, POISSON
ErrorOr<double> hypgeom_dist(std::span<const Arg> args);      // HYPGEOM.DIST; four arguments is HYPGEOMDIST
ErrorOr<double> negbinom_dist(std::span<const Arg> args);     // NEGBINOM.DIST; three arguments is NEGBINOMDIST
ErrorOr<double> prob(std::span<const Arg> args);              // PROB

}  // namespace orlith_functions::stat
