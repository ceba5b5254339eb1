#pragma once

#include <type_traits>

// The special functions beneath the distributions, the gamma and error functions
// and the combinatorial rows. Plain functions of doubles without state: an
// argument outside a function's domain gives NaN, which `util::finish` turns
// into #NUM!.
namespace orlith_functions::special {

// Parameters past which the distributions take their masses and prefactors in
// the saddle-point form: ln Γ there is in the thousands and a difference of
// such values keeps fewer than 13 digits.
inline constexpr double SADDLE_SIZE = 1000;

// ln |Γ(x)|.
double ln_gamma(double x) noexcept;
// Γ(x); whole numbers up to 171 are exact products, above 171.7 it is +∞.
double gamma(double x) noexcept;
// ln B(a, b) = ln Γ(a) + ln Γ(b) − ln Γ(a + b).
double ln_beta(double a, double b) noexcept;

// The regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 − P(a, x).
double reg_gamma_p(double a, double x) noexcept;
double reg_gamma_q(double a, double x) noexcept;

// The regularised incomplete beta function I_x(a, b); above SADDLE_SIZE in
// a + b as reg_inc_beta_pair with y = 1 − x.
double reg_inc_beta(double x, double a, double b) noexcept;
// I_x(a, b) with y = 1 − x given by the caller, who can often form it without
// the rounding of 1 − x that parameters in the millions magnify.
double reg_inc_beta_pair(double x, double y, double a, double b) noexcept;
// The continued fraction of the incomplete beta function (modified Lentz).
double beta_cf(double a, double b, double x) noexcept;

// The saddle-point pieces of the discrete masses, which keep their relative
// accuracy at counts of any size: Stirling's error ln Γ(n + 1) − ln(√(2π n) (n/e)^n),
// the deviance x ln(x/m) + m − x, and from them the binomial mass of x in n
// trials (p + q = 1, both given so that neither is a rounded difference; x and
// n need not be whole) and the Poisson mass of x at the mean.
double stirling_error(double n) noexcept;
double deviance(double x, double m) noexcept;
double binomial_mass(double x, double n, double p, double q) noexcept;
double poisson_mass(double x, double mean) noexcept;

// The standard normal distribution function Φ(x) and its inverse.
double norm_cdf(double x) noexcept;
double norm_inv(double p) noexcept;
// erf(u) for |u| < 0.5 by its Maclaurin series, at most 60 terms.
double erf_series(double u) noexcept;

// A function of one double, referred to without owning or copying it: the
// referred function must outlive the reference.
class FnRef {
public:
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FnRef> && std::is_invocable_r_v<double, const F&, double>)
    FnRef(const F& f) noexcept  // NOLINT: converting on purpose
        : object_(&f), call_([](const void* o, double x) -> double { return (*static_cast<const F*>(o))(x); }) {}
    double operator()(double x) const { return call_(object_, x); }

private:
    const void* object_;
    double (*call_)(const void*, double);
};

// A root of f(x) = target for f monotone on [lo, ∞): the upper end doubles from
// hi (squares, past 2^200 times hi), never past max, until the sign changes,
// then bisection narrows it, in the logarithm while the ends lie orders of
// magnitude apart. From a lower end of 0 the upper end is squared once below
// 2^-60, down to the smallest normal double; a root below that is 0. NaN when
// no sign change is found. At most 623 evaluations of f.
double invert(FnRef f, double target, double lo, double hi, double max) noexcept;

}  // namespace orlith_functions::special
