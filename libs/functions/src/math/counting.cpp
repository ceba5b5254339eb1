#include "orlith_functions/math/counting.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_core/num.h"
#include "orlith_functions/special.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr double MAX_FACT = 170;
constexpr double MAX_FACTDOUBLE = 300;
// Above this many factors the binomial goes through ln Γ instead.
constexpr double MAX_BINOMIAL_FACTORS = 10'000'000;
// Below it a product is rounded to the whole number it stands for.
constexpr double ROUNDING_LIMIT = 9e15;

std::uint64_t euclid(std::uint64_t a, std::uint64_t b) noexcept {
    while (b != 0) {
        a %= b;
        std::swap(a, b);
    }
    return a;
}

ErrorOr<double> truncated(std::span<const Arg> args, std::size_t i) {
    const ErrorOr<double> x = util::num(args, i);
    if (!x) return x.error();
    return std::trunc(x.value());
}

// number and number_chosen, read in that order and truncated.
struct Counts {
    double n;
    double k;
};

ErrorOr<Counts> counts(std::span<const Arg> args) {
    const ErrorOr<double> n = truncated(args, 0);
    if (!n) return n.error();
    const ErrorOr<double> k = truncated(args, 1);
    if (!k) return k.error();
    return Counts{n.value(), k.value()};
}

ErrorOr<double> gcd_of(std::span<const Arg> args) {
    const auto values = integer_args(args);
    if (!values) return values.error();
    std::uint64_t g = 0;
    for (const std::uint64_t v : values.value())
        if (v != 0) g = euclid(g, v);
    return static_cast<double>(g);
}

ErrorOr<double> lcm_of(std::span<const Arg> args) {
    const auto values = integer_args(args);
    if (!values) return values.error();
    double l = 1;
    for (const std::uint64_t v : values.value()) {
        if (v == 0) return 0.0;
        const std::uint64_t g = euclid(orlith_core::num::saturating_cast<std::uint64_t>(l), v);
        l = static_cast<double>(v) * (l / static_cast<double>(g));
        if (l >= TWO_53) return CellError::Num;
    }
    return l;
}

ErrorOr<double> factorial(std::span<const Arg> args) {
    const ErrorOr<double> n = truncated(args, 0);
    if (!n) return n.error();
    if (!(n.value() >= 0 && n.value() <= MAX_FACT)) return CellError::Num;
    double p = 1;
    for (double f = 2; f <= n.value(); ++f) p *= f;
    return p;
}

ErrorOr<double> double_factorial(std::span<const Arg> args) {
    const ErrorOr<double> n = truncated(args, 0);
    if (!n) return n.error();
    if (!(n.value() >= -1 && n.value() <= MAX_FACTDOUBLE)) return CellError::Num;
    double p = 1;
    for (double f = n.value(); f > 1; f -= 2) p *= f;
    return p;
}

ErrorOr<double> combinations(std::span<const Arg> args) {
    const ErrorOr<Counts> c = counts(args);
    if (!c) return c.error();
    const auto [n, k] = c.value();
    if (k > n || n < 0 || k < 0) return CellError::Num;
    return binomial(n, k);
}

ErrorOr<double> combinations_with_repetition(std::span<const Arg> args) {
    const ErrorOr<Counts> c = counts(args);
    if (!c) return c.error();
    const auto [n, k] = c.value();
    if (n < 0 || k < 0 || (k > 0 && n == 0)) return CellError::Num;
    if (k == 0) return 1.0;
    return binomial(n + k - 1, k);
}

ErrorOr<double> permutations(std::span<const Arg> args) {
    const ErrorOr<Counts> c = counts(args);
    if (!c) return c.error();
    const auto [n, k] = c.value();
    if (k > n || n < 0 || k < 0) return CellError::Num;
    double p = 1;
    // Every factor is at least 1, so an overflow ends even a huge k within a few thousand steps.
    for (double f = 0; f < k; ++f) {
        p = (n - f) * p;
        if (!std::isfinite(p)) return CellError::Num;
    }
    return p;
}

ErrorOr<double> permutations_with_repetition(std::span<const Arg> args) {
    const ErrorOr<Counts> c = counts(args);
    if (!c) return c.error();
    const auto [n, k] = c.value();
    if (n < 0 || k < 0) return CellError::Num;
    return std::pow(n, k);
}

ErrorOr<double> multinomial_of(std::span<const Arg> args) {
    const auto numbers = util::numbers(args);
    if (!numbers) return numbers.error();
    double p = 1;
    double s = 0;
    for (const double x : numbers.value()) {
        const double e = std::trunc(x);
        if (!(e >= 0)) return CellError::Num;
        s += e;
        const ErrorOr<double> b = binomial(s, e);
        if (!b) return CellError::Num;
        p *= b.value();
        if (!std::isfinite(p)) return CellError::Num;
    }
    return p;
}

}  // namespace

ErrorOr<std::vector<std::uint64_t>> integer_args(std::span<const Arg> args) {
    const auto numbers = util::numbers(args);
    if (!numbers) return numbers.error();
    std::vector<std::uint64_t> out;
    out.reserve(numbers.value().size());
    for (const double x : numbers.value()) {
        const double t = std::trunc(x);
        if (!(t >= 0 && t < TWO_53)) return CellError::Num;
        out.push_back(orlith_core::num::saturating_cast<std::uint64_t>(t));
    }
    return out;
}

ErrorOr<double> binomial(double n, double k) {
    const double m = std::min(k, n - k);
    if (m > MAX_BINOMIAL_FACTORS) {
        const double r =
            std::exp(special::ln_gamma(n + 1) - special::ln_gamma(m + 1) - special::ln_gamma(n - m + 1));
        if (!std::isfinite(r)) return CellError::Num;
        return r;
    }
    double h = 1;
    for (double t = 1; t <= m; ++t) {
        h = h * (n - m + t) / t;
        if (!std::isfinite(h)) return CellError::Num;
    }
    return h < ROUNDING_LIMIT ? std::round(h) : h;
}

Value gcd(std::span<const Arg> args, Ctx&) { return finish_number(gcd_of(args)); }
Value lcm(std::span<const Arg> args, Ctx&) { return finish_number(lcm_of(args)); }
Value fact(std::span<const Arg> args, Ctx&) { return finish_number(factorial(args)); }
Value factdouble(std::span<const Arg> args, Ctx&) { return finish_number(double_factorial(args)); }
Value combin(std::span<const Arg> args, Ctx&) { return finish_number(combinations(args)); }
Value combina(std::span<const Arg> args, Ctx&) { return finish_number(combinations_with_repetition(args)); }
Value permut(std::span<const Arg> args, Ctx&) { return finish_number(permutations(args)); }
Value permutationa(std::span<const Arg> args, Ctx&) { return finish_number(permutations_with_repetition(args)); }
Value multinomial(std::span<const Arg> args, Ctx&) { return finish_number(multinomial_of(args)); }

}  // namespace orlith_functions::math
