#pragma once

// The special functions beneath the distributions, the gamma and error functions
// and the combinatorial rows. Plain functions of doubles without state: an
// argument outside a function's domain gives NaN, which `util::finish` turns
// into #NUM!.
namespace orlith_functions::special {

// ln |Γ(x)|.
double ln_gamma(double x) noexcept;
// Γ(x); whole numbers up to 171 are exact products, above 171.7 it is +∞.
double gamma(double x) noexcept;
// ln B(a, b) = ln Γ(a) + ln Γ(b) − ln Γ(a + b).
double ln_beta(double a, double b) noexcept;

// The regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 − P(a, x).
double reg_gamma_p(double a, double x) noexcept;
double reg_gamma_q(double a, double x) noexcept;

// The regularised incomplete beta function I_x(a, b).
double reg_inc_beta(double x, double a, double b) noexcept;
// The continued fraction of the incomplete beta function (modified Lentz).
double beta_cf(double a, double b, double x) noexcept;

// The standard normal distribution function Φ(x) and its inverse.
double norm_cdf(double x) noexcept;
double norm_inv(double p) noexcept;

}  // namespace orlith_functions::special
