#include "orlith_functions/stat/sampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orlith_functions/special.h"
#include "scalars.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

constexpr double PI = 3.141592653589793;
constexpr double CHI_MAX_DOF = 1e10;  // above it is refused
constexpr double F_MAX_DOF = 1e10;    // at or above it is refused
// Within this of 1/2 the left-tail inverse works from the central probability.
constexpr double CENTRE = 0.1;

// The t left tail.
double t_left(double x, double nu) {
    const double a = t_two_tail(x, nu);
    return x < 0 ? a / 2 : 1 - a / 2;
}

// The saddle-point form of the density for ν in the thousands and beyond,
// where the ratio of Γ((ν + 1)/2) to Γ(ν/2) and the power of 1 + x²/ν both
// lose digits written plainly.
double t_density_saddle(double x, double nu) {
    const double t = -special::deviance(nu / 2, (nu + 1) / 2) + special::stirling_error((nu + 1) / 2) -
                     special::stirling_error(nu / 2);
    const double x2n = x * x / nu;
    const double half_log = x2n > 0.2 ? std::log(1 + x2n) / 2 : std::log1p(x2n) / 2;
    const double u = x2n > 0.2 ? nu * half_log : -special::deviance(nu / 2, (nu + x * x) / 2) + x * x / 2;
    return std::exp(t - u - half_log) / std::sqrt(2 * PI);
}

double t_density(double x, double nu) {
    if (nu > special::SADDLE_SIZE && x * x / nu < 1e15) return t_density_saddle(x, nu);
    return std::exp(special::ln_gamma((nu + 1) / 2) - special::ln_gamma(nu / 2) - 0.5 * std::log(PI * nu) -
                    (nu + 1) / 2 * std::log(x * x / nu + 1));
}

double chi_density(double x, double nu) {
    if (nu / 2 > special::SADDLE_SIZE) return special::poisson_mass(nu / 2 - 1, x / 2) / 2;
    return std::exp((nu / 2 - 1) * std::log(x) - x / 2 - nu / 2 * std::numbers::ln2 - special::ln_gamma(nu / 2));
}

double f_left(double x, double nu1, double nu2) {
    if (nu1 + nu2 > 2 * special::SADDLE_SIZE) {
        const double den = nu1 * x + nu2;
        return special::reg_inc_beta_pair(nu1 * x / den, nu2 / den, nu1 / 2, nu2 / 2);
    }
    return special::reg_inc_beta(nu1 * x / (nu1 * x + nu2), nu1 / 2, nu2 / 2);
}

double f_right(double x, double nu1, double nu2) {
    if (nu1 + nu2 > 2 * special::SADDLE_SIZE) {
        const double den = nu1 * x + nu2;
        return special::reg_inc_beta_pair(nu2 / den, nu1 * x / den, nu2 / 2, nu1 / 2);
    }
    return special::reg_inc_beta(nu2 / (nu1 * x + nu2), nu2 / 2, nu1 / 2);
}

double f_density(double x, double nu1, double nu2) {
    return std::exp((nu1 / 2 - 1) * std::log(x) + nu1 / 2 * std::log(nu1 / nu2) -
                    (nu1 + nu2) / 2 * std::log(1 + nu1 * x / nu2) - special::ln_beta(nu1 / 2, nu2 / 2));
}

// x and ν read, ν truncated; ν < 1 is #NUM!.
struct XNu {
    double x;
    double nu;
};
ErrorOr<XNu> x_nu(std::span<const Arg> args) {
    const auto a = scalars<2>(args);
    if (!a) return a.error();
    const double nu = std::trunc(a.value()[1]);
    if (nu < 1) return CellError::Num;
    return XNu{a.value()[0], nu};
}

// x, ν₁ and ν₂ read and truncated. Checks: ν₂ ≥ 1e10; ν₁ ≥ 1e10; ν₁ < 1; ν₂ < 1.
struct XNu2 {
    double x;
    double nu1;
    double nu2;
};
ErrorOr<XNu2> x_nu2(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const double nu1 = std::trunc(a.value()[1]);
    const double nu2 = std::trunc(a.value()[2]);
    if (nu2 >= F_MAX_DOF || nu1 >= F_MAX_DOF || nu1 < 1 || nu2 < 1) return CellError::Num;
    return XNu2{a.value()[0], nu1, nu2};
}

}  // namespace

double t_two_tail(double x, double nu) noexcept {
    // nu / (x² + nu); past 1e150 written so that x² cannot overflow, where the tail is still a number.
    const double size = std::fabs(x);
    if (size > 1e150) {
        const double ratio = (nu / size) / size;
        if (ratio >= 1e-20) return special::reg_inc_beta(ratio / (1 + ratio), nu / 2, 0.5);
        // The ratio z underflows here, while I_z(ν/2, ½) is z^(ν/2) / ((ν/2) B(ν/2, ½))
        // to a rounding; √ν/|x| keeps ln z to its last digit.
        const double root = std::sqrt(nu) / size;
        const double ln_z = root >= std::numeric_limits<double>::min() ? 2 * std::log(root)
                                                                       : std::log(nu) - 2 * std::log(size);
        return std::exp(nu / 2 * ln_z - std::log(nu / 2) - special::ln_beta(nu / 2, 0.5));
    }
    if (nu > 2 * special::SADDLE_SIZE) {
        const double den = x * x + nu;
        return special::reg_inc_beta_pair(nu / den, x * x / den, nu / 2, 0.5);
    }
    return special::reg_inc_beta(nu / (x * x + nu), nu / 2, 0.5);
}

double t_inv_upper(double q, double nu) noexcept {
    const auto right = [nu](double t) { return t_two_tail(t, nu) / 2; };
    return special::invert(right, q, 0, 1, std::numeric_limits<double>::max());
}

namespace {

// |t| whose central probability P(−|t| < T < |t|) is c, through y = t²/(ν + t²)
// with I_y(½, ν/2) = c: near the centre the tails are 1/2 less a small part
// that a difference with 1/2 would leave to its rounding.
double t_inv_central(double c, double nu) noexcept {
    const auto central = [nu](double y) { return special::reg_inc_beta(y, 0.5, nu / 2); };
    const double y = special::invert(central, c, 0, 0.5, 1);
    return std::sqrt(nu * y / (1 - y));
}

}  // namespace

double chi_inv(double p, double nu) noexcept {
    const auto left = [nu](double x) { return special::reg_gamma_p(nu / 2, x / 2); };
    return special::invert(left, p, 0, std::max(nu, 1.0), std::numeric_limits<double>::max());
}

double chi_inv_rt(double p, double nu) noexcept {
    const auto right = [nu](double x) { return special::reg_gamma_q(nu / 2, x / 2); };
    return special::invert(right, p, 0, std::max(nu, 1.0), std::numeric_limits<double>::max());
}

double f_inv(double p, double nu1, double nu2) noexcept {
    const auto left = [nu1, nu2](double x) { return x <= 0 ? 0 : f_left(x, nu1, nu2); };
    return special::invert(left, p, 0, 1, std::numeric_limits<double>::max());
}

double f_inv_rt(double p, double nu1, double nu2) noexcept {
    const auto right = [nu1, nu2](double x) { return x <= 0 ? 1 : f_right(x, nu1, nu2); };
    return special::invert(right, p, 0, 1, std::numeric_limits<double>::max());
}

// Reads x, ν; ν < 1; then reads cum.
ErrorOr<double> t_dist(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 2);
    if (!cum) return cum.error();
    const auto [x, nu] = a.value();
    return cum.value() ? t_left(x, nu) : t_density(x, nu);
}

// Checks: ν < 1; x < 0.
ErrorOr<double> t_dist_2t(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const auto [x, nu] = a.value();
    if (x < 0) return CellError::Num;
    return t_two_tail(x, nu);
}

// Checks: ν < 1.
ErrorOr<double> t_dist_rt(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const auto [x, nu] = a.value();
    const double half = t_two_tail(x, nu) / 2;
    return x < 0 ? 1 - half : half;
}

// Reads x, ν; ν < 1; then reads tails, truncated; x < 0; tails not 1 or 2.
ErrorOr<double> tdist(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const ErrorOr<double> tails_arg = util::num(args, 2);
    if (!tails_arg) return tails_arg.error();
    const double tails = std::trunc(tails_arg.value());
    const auto [x, nu] = a.value();
    if (x < 0 || (tails != 1 && tails != 2)) return CellError::Num;
    return tails * t_two_tail(x, nu) / 2;
}

// Checks: ν < 1; p ≤ 0; p ≥ 1.
ErrorOr<double> t_inv(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const auto [p, nu] = a.value();
    if (p <= 0 || p >= 1) return CellError::Num;
    if (std::fabs(p - 0.5) < CENTRE) return std::copysign(t_inv_central(2 * std::fabs(p - 0.5), nu), p - 0.5);
    if (p < 0.5) return -t_inv_upper(p, nu);
    if (p > 0.5) return t_inv_upper(1 - p, nu);
    return 0.0;
}

// Checks: ν < 1; p ≤ 0; p > 1.
ErrorOr<double> t_inv_2t(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const auto [p, nu] = a.value();
    if (p <= 0 || p > 1) return CellError::Num;
    if (p == 1) return 0.0;
    return 1 - p < 2 * CENTRE ? t_inv_central(1 - p, nu) : t_inv_upper(p / 2, nu);
}

// Reads x, ν; ν < 1; then reads cum; x < 0; ν > 1e10.
ErrorOr<double> chisq_dist(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 2);
    if (!cum) return cum.error();
    const auto [x, nu] = a.value();
    if (x < 0 || nu > CHI_MAX_DOF) return CellError::Num;
    if (cum.value()) return special::reg_gamma_p(nu / 2, x / 2);
    if (x == 0) {
        if (nu < 2) return CellError::Num;
        return nu == 2 ? 0.5 : 0.0;
    }
    return chi_density(x, nu);
}

// Checks: ν < 1; x < 0; ν > 1e10.
ErrorOr<double> chisq_dist_rt(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const auto [x, nu] = a.value();
    if (x < 0 || nu > CHI_MAX_DOF) return CellError::Num;
    return special::reg_gamma_q(nu / 2, x / 2);
}

// Checks: ν < 1; p < 0; p ≥ 1; ν > 1e10.
ErrorOr<double> chisq_inv(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const auto [p, nu] = a.value();
    if (p < 0 || p >= 1 || nu > CHI_MAX_DOF) return CellError::Num;
    return p == 0 ? 0.0 : chi_inv(p, nu);
}

// Checks: ν < 1; p ≤ 0; p > 1; ν > 1e10.
ErrorOr<double> chisq_inv_rt(std::span<const Arg> args) {
    const ErrorOr<XNu> a = x_nu(args);
    if (!a) return a.error();
    const auto [p, nu] = a.value();
    if (p <= 0 || p > 1 || nu > CHI_MAX_DOF) return CellError::Num;
    return p == 1 ? 0.0 : chi_inv_rt(p, nu);
}

// Reads x, ν₁, ν₂; their checks; then reads cum; x < 0.
ErrorOr<double> f_dist(std::span<const Arg> args) {
    const ErrorOr<XNu2> a = x_nu2(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 3);
    if (!cum) return cum.error();
    const auto [x, nu1, nu2] = a.value();
    if (x < 0) return CellError::Num;
    if (cum.value()) return x == 0 ? 0.0 : f_left(x, nu1, nu2);
    if (x == 0) {
        if (nu1 < 2) return CellError::Num;
        return nu1 == 2 ? 1.0 : 0.0;
    }
    return f_density(x, nu1, nu2);
}

// The degrees-of-freedom checks; x < 0.
ErrorOr<double> f_dist_rt(std::span<const Arg> args) {
    const ErrorOr<XNu2> a = x_nu2(args);
    if (!a) return a.error();
    const auto [x, nu1, nu2] = a.value();
    if (x < 0) return CellError::Num;
    return x == 0 ? 1.0 : f_right(x, nu1, nu2);
}

// The degrees-of-freedom checks; p < 0; p ≥ 1.
ErrorOr<double> f_inv(std::span<const Arg> args) {
    const ErrorOr<XNu2> a = x_nu2(args);
    if (!a) return a.error();
    const auto [p, nu1, nu2] = a.value();
    if (p < 0 || p >= 1) return CellError::Num;
    return p == 0 ? 0.0 : f_inv(p, nu1, nu2);
}

// The degrees-of-freedom checks; p ≤ 0; p > 1.
ErrorOr<double> f_inv_rt(std::span<const Arg> args) {
    const ErrorOr<XNu2> a = x_nu2(args);
    if (!a) return a.error();
    const auto [p, nu1, nu2] = a.value();
    if (p <= 0 || p > 1) return CellError::Num;
    return p == 1 ? 0.0 : f_inv_rt(p, nu1, nu2);
}

}  // namespace orlith_functions::stat
