#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// Student's t, chi-squared and F: densities, tails and inverses. Degrees of
// freedom are truncated toward zero before they are checked; the inverses are
// root searches by `special::invert`, NaN when the search fails.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;

// The two-tailed t probability of |x| with ν degrees of freedom.
double t_two_tail(double x, double nu) noexcept;

// The t ≥ 0 whose right-tail probability is q.
double t_inv_upper(double q, double nu) noexcept;
// The x whose left (chi_inv) or right (chi_inv_rt) chi-squared tail is p.
double chi_inv(double p, double nu) noexcept;
double chi_inv_rt(double p, double nu) noexcept;
// The x whose left (f_inv) or right (f_inv_rt) F tail is p.
double f_inv(double p, double nu1, double nu2) noexcept;
double f_inv_rt(double p, double nu1, double nu2) noexcept;

// The rows. Where the degrees of freedom fail, a later flag or tails argument
// is not read.
ErrorOr<double> t_dist(std::span<const Arg> args);         // T.DIST
ErrorOr<double> t_dist_2t(std::span<const Arg> args);      // T.DIST.2T
ErrorOr<double> t_dist_rt(std::span<const Arg> args);      // T.DIST.RT
ErrorOr<double> tdist(std::span<const Arg> args);          // TDIST
ErrorOr<double> t_inv(std::span<const Arg> args);          // T.INV
ErrorOr<double> t_inv_2t(std::span<const Arg> args);       // T.INV.2T, TINV
ErrorOr<double> chisq_dist(std::span<const Arg> args);     // CHISQ.DIST
ErrorOr<double> chisq_dist_rt(std::span<const Arg> args);  // CHISQ.DIST.RT, CHIDIST
ErrorOr<double> chisq_inv(std::span<const Arg> args);      // CHISQ.INV
ErrorOr<double> chisq_inv_rt(std::span<const Arg> args);   // CHISQ.INV.RT, CHIINV
ErrorOr<double> f_dist(std::span<const Arg> args);         // F.DIST
ErrorOr<double> f_dist_rt(std::span<const Arg> args);      // F.DIST.RT, FDIST
ErrorOr<double> f_inv(std::span<const Arg> args);          // F.INV
ErrorOr<double> f_inv_rt(std::span<const Arg> args);       // F.INV.RT, FINV

}  // namespace orlith_functions::stat
