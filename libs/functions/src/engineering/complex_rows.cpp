/*
 * Evaluates the complex-number functions, whose arguments are read by cx_arg and whose results are
 * written back by fmt_complex. Most entry points pass a small function to unary, real or binary,
 * which handle argument errors, the imaginary suffix and the final wrapping, so the function
 * itself deals only with Cx values and its own domain errors. Sums and products go through
 * im_fold, and im_power runs the same steps by hand. Failures return at once as error values.
 */
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

#include "engineering/rows.h"

namespace orlith_functions::engineering {
namespace {

using orlith_core::value::CellError;

constexpr double LN_10 = 2.302585092994046;
// Whole exponents up to this size are multiplied out; larger ones take the axis or polar route in
// power.
constexpr double MAX_REPEATED_POWER = 64;

// Negative zero compares equal to 0, so it counts as zero in either part.
bool is_zero(Cx z) { return z.re == 0 && z.im == 0; }

// The C library's complex forms scale where the textbook ones overflow,
// vanish or cancel: division without r² + s², the logarithm of a modulus
// near 1, the tangent of a large imaginary part.
std::complex<double> std_of(Cx z) { return {z.re, z.im}; }
Cx cx_of(std::complex<double> z) { return {z.real(), z.imag()}; }

// #NUM! for a divisor of modulus 0.
ErrorOr<Cx> divide(Cx p, Cx r) {
    if (r.re == 0 && r.im == 0) return CellError::Num;
    return cx_of(std_of(p) / std_of(r));
}
ErrorOr<Cx> reciprocal(Cx r) { return divide({1, 0}, r); }

// These four split the function of a + bi into real parts, for example sin(a + bi) = sin a cosh b
// + i cos a sinh b. For a finite real argument b is 0, so the imaginary part stays zero.
Cx sin_of(Cx z) { return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)}; }
Cx cos_of(Cx z) { return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)}; }
Cx sinh_of(Cx z) { return {std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im)}; }
Cx cosh_of(Cx z) { return {std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im)}; }

// Zero has no logarithm, so it is refused before the library would return an infinity. im_log10
// and im_log2 rely on this check as well.
ErrorOr<Cx> ln_of(Cx z) {
    if (is_zero(z)) return CellError::Num;
    return cx_of(std::log(std_of(z)));
}

ErrorOr<Cx> tan_of(Cx z) {
    const Cx t = cx_of(std::tan(std_of(z)));
    // Turns an infinite or NaN tangent into #NUM!, so im_cot never inverts one.
    if (!std::isfinite(t.re) || !std::isfinite(t.im)) return CellError::Num;
    return t;
}

// A function of one complex argument, written with that argument's suffix.
Value unary(std::span<const Arg> args, ErrorOr<Cx> (*f)(Cx)) {
    const ErrorOr<ReadCx> z = cx_arg(args, 0);
    if (!z) return util::finish(z.error());
    const ErrorOr<Cx> r = f(z.value().z);
    if (!r) return util::finish(r.error());
    // An argument without a suffix, such as a plain real number, is written with i.
    return util::finish(fmt_complex(z.value().suffix.value_or('i'), r.value().re, r.value().im));
}

// A real result of one complex argument.
Value real(std::span<const Arg> args, ErrorOr<double> (*f)(Cx)) {
    const ErrorOr<ReadCx> z = cx_arg(args, 0);
    if (!z) return util::finish(z.error());
    const ErrorOr<double> r = f(z.value().z);
    if (!r) return util::finish(r.error());
    return util::finish(Value::number(r.value()));
}

// IMSUB and IMDIV: both suffixes, when present, must agree.
Value binary(std::span<const Arg> args, ErrorOr<Cx> (*f)(Cx, Cx)) {
    const ErrorOr<ReadCx> a = cx_arg(args, 0);
    if (!a) return util::finish(a.error());
    const ErrorOr<ReadCx> b = cx_arg(args, 1);
    if (!b) return util::finish(b.error());
    const std::optional<char> sa = a.value().suffix;
    const std::optional<char> sb = b.value().suffix;
    // A missing suffix agrees with either letter. This runs before the operation, so mixed
    // suffixes give #VALUE! even when the divisor is zero.
    if (sa && sb && *sa != *sb) return util::finish(CellError::Value);
    const ErrorOr<Cx> r = f(a.value().z, b.value().z);
    if (!r) return util::finish(r.error());
    // Whichever argument has a suffix decides the result's, and i is used when neither does.
    return util::finish(fmt_complex(sa.value_or(sb.value_or('i')), r.value().re, r.value().im));
}

// A number on an axis to a whole power: its angle is a whole number of
// quarter turns, counted exactly, where n times the rounded angle would drift.
Cx axis_power(Cx z, double n) {
    // Exactly one part of z must be nonzero, as power ensures. The quarters are 0 for the positive
    // real axis, 1 for positive imaginary, 2 for negative real and 3 for negative imaginary.
    const double quarters = z.re > 0 ? 0 : z.im > 0 ? 1 : z.re < 0 ? 2 : 3;
    // Reducing n first keeps the product small and exact. For 2i to the power 66, fmod(66, 4) is
    // 2, so turn is 2 and the result is -2^66.
    double turn = std::fmod(quarters * std::fmod(n, 4), 4);
    // fmod keeps the sign of n: for i to the power -65 it gives -1, which becomes 3 quarter turns,
    // or -i.
    if (turn < 0) turn += 4;
    // One part is zero, so the absolute sum is the modulus.
    const double size = std::pow(std::fabs(z.re + z.im), n);
    if (turn == 0) return {size, 0};
    if (turn == 1) return {0, size};
    if (turn == 2) return {-size, 0};
    return {0, -size};
}

// Picks the most exact route that applies, so the order of the tests matters. Zero goes first,
// since it has no angle and no reciprocal; zero to the power 0 is #NUM! as well as zero to a
// negative power.
ErrorOr<Cx> power(Cx z, double n) {
    if (is_zero(z)) {
        if (n > 0) return Cx{0, 0};
        return CellError::Num;
    }
    if (n == std::trunc(n) && std::fabs(n) <= MAX_REPEATED_POWER) {
        // Multiplying out avoids the rounding of sine and cosine: (1 + i)^2 gives exactly 2i,
        // where the polar form would leave a tiny real part.
        Cx product{1, 0};
        for (int k = 0; k < static_cast<int>(std::fabs(n)); ++k) product = Cx::mul(product, z);
        // A negative power inverts the finished product, so a product that has underflowed to zero
        // gives #NUM! through divide.
        return n < 0 ? reciprocal(product) : ErrorOr<Cx>(product);
    }
    if (n == std::trunc(n) && (z.re == 0 || z.im == 0)) return axis_power(z, n);
    // Fractional powers and large whole powers off the axes use the polar form. atan2 gives an
    // angle from -pi to pi, so a fractional power yields the principal value.
    const double rho = std::pow(std::hypot(z.re, z.im), n);
    const double theta = std::atan2(z.im, z.re);
    return Cx{rho * std::cos(n * theta), rho * std::sin(n * theta)};
}

}  // namespace

Value complex(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> re = util::num(args, 0);
    if (!re) return util::finish(re.error());
    const ErrorOr<double> im = util::num(args, 1);
    if (!im) return util::finish(im.error());
    char suffix = 'i';
    if (given(args, 2)) {
        const ErrorOr<util::SharedStr> t = util::text(args, 2);
        if (!t) return util::finish(t.error());
        const std::string_view s = t.value().view();
        // The match is case-sensitive, so "J" is #VALUE!, while empty text falls back to i.
        if (s == "j") suffix = 'j';
        else if (!s.empty() && s != "i") return util::finish(CellError::Value);
    }
    return util::finish(fmt_complex(suffix, re.value(), im.value()));
}

Value im_abs(std::span<const Arg> args, Ctx&) {
    // hypot avoids the overflow that squaring large parts could cause.
    return real(args, [](Cx z) -> ErrorOr<double> { return std::hypot(z.re, z.im); });
}
Value im_imaginary(std::span<const Arg> args, Ctx&) {
    return real(args, [](Cx z) -> ErrorOr<double> { return z.im; });
}
Value im_real(std::span<const Arg> args, Ctx&) {
    return real(args, [](Cx z) -> ErrorOr<double> { return z.re; });
}
Value im_argument(std::span<const Arg> args, Ctx&) {
    return real(args, [](Cx z) -> ErrorOr<double> {
        // The angle of zero is undefined and reported as #DIV/0!, unlike the #NUM! used for the
        // other domain errors here.
        if (is_zero(z)) return CellError::Div0;
        return std::atan2(z.im, z.re);
    });
}
Value im_conjugate(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> { return Cx{z.re, -z.im}; });
}
Value im_cos(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> { return cos_of(z); });
}
Value im_cosh(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> { return cosh_of(z); });
}
Value im_sin(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> { return sin_of(z); });
}
Value im_sinh(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> { return sinh_of(z); });
}
Value im_tan(std::span<const Arg> args, Ctx&) { return unary(args, tan_of); }
// Built on the tangent, so it inherits that #NUM!, and a tangent of zero, as at z = 0, is refused
// by reciprocal.
Value im_cot(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> {
        const ErrorOr<Cx> t = tan_of(z);
        if (!t) return t;
        return reciprocal(t.value());
    });
}
Value im_sec(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) { return reciprocal(cos_of(z)); });
}
Value im_sech(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) { return reciprocal(cosh_of(z)); });
}
// At z = 0 both parts of the sine are zero, so the result is #NUM!; im_csch behaves the same way.
Value im_csc(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) { return reciprocal(sin_of(z)); });
}
Value im_csch(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) { return reciprocal(sinh_of(z)); });
}
// Uses e^(a + bi) = e^a (cos b + i sin b), so the real part sets the modulus and the imaginary
// part the angle.
Value im_exp(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> {
        const double m = std::exp(z.re);
        return Cx{m * std::cos(z.im), m * std::sin(z.im)};
    });
}
Value im_ln(std::span<const Arg> args, Ctx&) { return unary(args, ln_of); }
Value im_log10(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> {
        const ErrorOr<Cx> l = ln_of(z);
        if (!l) return l;
        // Changing the base divides both parts by the same real constant, the angle included.
        return Cx{l.value().re / LN_10, l.value().im / LN_10};
    });
}
Value im_log2(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> {
        const ErrorOr<Cx> l = ln_of(z);
        if (!l) return l;
        return Cx{l.value().re / std::numbers::ln2, l.value().im / std::numbers::ln2};
    });
}
Value im_sqrt(std::span<const Arg> args, Ctx&) {
    return unary(args, [](Cx z) -> ErrorOr<Cx> {
        if (is_zero(z)) return Cx{0, 0};
        // The polar form: its parts are exact to the modulus, so the root of -4
        // keeps the residue of cos(pi/2) beside 2i.
        const double root = std::sqrt(std::hypot(z.re, z.im));
        // Halving an angle within -pi to pi leaves it within a quarter turn of the positive real
        // axis, which selects the principal root: 3 + 4i gives 2 + i, up to rounding.
        const double half = std::atan2(z.im, z.re) / 2;
        return Cx{root * std::cos(half), root * std::sin(half)};
    });
}
// The exponent is a second argument that the plain function pointer taken by unary could not
// carry, so reading, error checks and suffix handling are repeated here.
Value im_power(std::span<const Arg> args, Ctx&) {
    const ErrorOr<ReadCx> z = cx_arg(args, 0);
    if (!z) return util::finish(z.error());
    const ErrorOr<double> n = util::num(args, 1);
    if (!n) return util::finish(n.error());
    const ErrorOr<Cx> r = power(z.value().z, n.value());
    if (!r) return util::finish(r.error());
    return util::finish(fmt_complex(z.value().suffix.value_or('i'), r.value().re, r.value().im));
}
Value im_sub(std::span<const Arg> args, Ctx&) {
    return binary(args, [](Cx a, Cx b) -> ErrorOr<Cx> { return Cx{a.re - b.re, a.im - b.im}; });
}
Value im_div(std::span<const Arg> args, Ctx&) { return binary(args, divide); }
// The last argument is the neutral element of the operation: 0 for addition here and 1 for
// multiplication below.
Value im_sum(std::span<const Arg> args, Ctx&) { return util::finish(im_fold(args, Cx::add, 0)); }
Value im_product(std::span<const Arg> args, Ctx&) { return util::finish(im_fold(args, Cx::mul, 1)); }

}  // namespace orlith_functions::engineering
