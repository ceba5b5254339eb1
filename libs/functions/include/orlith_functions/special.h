#pragma once

#include <type_traits>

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
// magnitude apart. NaN when no sign change is found. At most 623 evaluations of f.
double invert(FnRef f, double target, double lo, double hi, double max) noexcept;

}  // namespace orlith_functions::special
