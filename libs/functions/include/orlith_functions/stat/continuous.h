#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// The normal, lognormal, exponential, Weibull, gamma and beta distributions, the
// gamma function rows, the Fisher transformation, PHI and GAUSS. Every row reads
// all its arguments, the cumulative flag included, before any range check, and
// gives the number or the first error; a result that is not a finite number
// becomes #NUM! in the row's finish.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;

ErrorOr<double> norm_dist(std::span<const Arg> args);    // NORM.DIST, NORMDIST
ErrorOr<double> norm_s_dist(std::span<const Arg> args);  // NORM.S.DIST; one argument is NORMSDIST
ErrorOr<double> norm_inv_fn(std::span<const Arg> args);  // NORM.INV, NORMINV
ErrorOr<double> norm_s_inv(std::span<const Arg> args);   // NORM.S.INV, NORMSINV
ErrorOr<double> lognorm_dist(std::span<const Arg> args); // LOGNORM.DIST; three arguments is LOGNORMDIST
ErrorOr<double> lognorm_inv(std::span<const Arg> args);  // LOGNORM.INV, LOGINV
ErrorOr<double> expon_dist(std::span<const Arg> args);   // EXPON.DIST, EXPONDIST
ErrorOr<double> weibull_dist(std::span<const Arg> args); // WEIBULL.DIST, WEIBULL
ErrorOr<double> gamma_fn(std::span<const Arg> args);     // GAMMA
ErrorOr<double> gammaln(std::span<const Arg> args);      // GAMMALN, GAMMALN.PRECISE
ErrorOr<double> gamma_dist(std::span<const Arg> args);   // GAMMA.DIST, GAMMADIST
ErrorOr<double> gamma_inv(std::span<const Arg> args);    // GAMMA.INV, GAMMAINV
ErrorOr<double> beta_dist(std::span<const Arg> args);    // BETA.DIST
ErrorOr<double> betadist(std::span<const Arg> args);     // BETADIST
ErrorOr<double> beta_inv(std::span<const Arg> args);     // BETA.INV, BETAINV
ErrorOr<double> fisher(std::span<const Arg> args);
ErrorOr<double> fisherinv(std::span<const Arg> args);
ErrorOr<double> phi(std::span<const Arg> args);
ErrorOr<double> gauss(std::span<const Arg> args);

}  // namespace orlith_functions::stat
