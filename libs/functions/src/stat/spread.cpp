#include <algorithm>
#include <cmath>

#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/stat/descriptive.h"
#include "rows.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

// A walk over the numbers of a row's arguments, read where they lie: walk(f)
// calls f(x) for each and gives their count or the first error met.
template <bool ALL>
auto arguments(std::span<const Arg> args) {
    return [args](auto&& f) {
        if constexpr (ALL) return util::each_number_a(args, f);
        else return util::each_number(args, f);
    };
}

auto listed(std::span<const double> list) {
    return [list](auto&& f) -> ErrorOr<std::size_t> {
        for (const double x : list) f(x);
        return list.size();
    };
}

// The count and the sums of the powers of the deviations from the mean, in two
// walks: a compensated sum for a mean within a rounding of the truth, then the
// powers of the deviations from it, with the small remainder of the mean taken
// out of the sums afterwards. The deviations are divided by `unit`, a power of
// two near the range, so no power overflows.
struct CentralSums {
    double n = 0;
    double unit = 1;
    double m2 = 0;
    double m3 = 0;
    double m4 = 0;
};

template <int HIGHEST, typename Walk>
ErrorOr<CentralSums> central_sums(Walk&& walk) {
    math::CompensatedSum total;
    double lowest = HUGE_VAL;
    double highest = -HUGE_VAL;
    const ErrorOr<std::size_t> count = walk([&](double x) {
        total.add(x);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    });
    if (!count) return count.error();
    CentralSums out;
    out.n = static_cast<double>(count.value());
    if (count.value() == 0) return out;
    const double mean = total.value() / out.n;
    const double half_range = highest / 2 - lowest / 2;
    double scale = 1;
    if (half_range > 0 && std::isfinite(half_range)) {
        int exponent = 0;
        std::frexp(half_range, &exponent);
        out.unit = std::ldexp(1.0, exponent + 1);
        scale = std::ldexp(1.0, -(exponent + 1));
    }
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    (void)walk([&](double x) {
        const double t = (x - mean) * scale;
        const double t2 = t * t;
        s1 += t;
        s2 += t2;
        if constexpr (HIGHEST >= 3) s3 += t2 * t;
        if constexpr (HIGHEST >= 4) s4 += t2 * t2;
    });
    const double c = s1 / out.n;
    out.m2 = std::max(0.0, s2 - out.n * c * c);
    if constexpr (HIGHEST >= 3) out.m3 = s3 - 3 * c * s2 + 2 * out.n * c * c * c;
    if constexpr (HIGHEST >= 4) out.m4 = s4 - 4 * c * s3 + 6 * c * c * s2 - 3 * out.n * c * c * c * c;
    return out;
}

// The sum of squared deviations, back in the data's units.
double squares(const CentralSums& s) { return s.m2 * s.unit * s.unit; }

// Sample (n - 1) or population (n) variance in units of `unit` squared; too
// few numbers is #DIV/0!.
struct Scaled {
    double value;
    double unit;
};

template <typename Walk>
ErrorOr<Scaled> variance(Walk&& walk, bool sample) {
    const ErrorOr<CentralSums> s = central_sums<2>(walk);
    if (!s) return s.error();
    const double n = s.value().n;
    if (n < (sample ? 2 : 1)) return CellError::Div0;
    return Scaled{s.value().m2 / (sample ? n - 1 : n), s.value().unit};
}

// The deviation is the root taken before the unit returns: the variance of
// numbers near 1e-300 underflows where its root does not. The unit is an even
// power of two's root, so elsewhere the bits are those of the root of the variance.
template <bool ALL, bool SAMPLE, bool ROOT>
Value spread(std::span<const Arg> args, Ctx&) {
    const ErrorOr<Scaled> v = variance(arguments<ALL>(args), SAMPLE);
    if (!v) return finish_number(v.error());
    const auto [value, unit] = v.value();
    return finish_number(ROOT ? std::sqrt(value) * unit : value * unit * unit);
}

ErrorOr<double> finite(double x) {
    if (!std::isfinite(x)) return CellError::Num;
    return x;
}

// The third (fourth) standardised moment sum, sum of z^3 (z^4) with z the
// deviation over the standard deviation of divisor n - 1 (`sample`) or n;
// fewer than `least` numbers or no spread is #DIV/0!.
template <int POWER, typename Walk>
ErrorOr<double> standard_powers(Walk&& walk, std::size_t least, bool sample, double& n) {
    const ErrorOr<CentralSums> got = central_sums<POWER>(walk);
    if (!got) return got.error();
    const CentralSums& s = got.value();
    n = s.n;
    if (s.n < static_cast<double>(least) || s.n == 0) return CellError::Div0;
    const double v = s.m2 / (sample ? s.n - 1 : s.n);
    if (v == 0) return CellError::Div0;
    if constexpr (POWER == 3) return s.m3 / (v * std::sqrt(v));
    else return s.m4 / (v * v);
}

template <typename Walk>
ErrorOr<double> skew_from(Walk&& walk) {
    double n = 0;
    const ErrorOr<double> cubes = standard_powers<3>(walk, 3, true, n);
    if (!cubes) return cubes;
    return finite(n / ((n - 2) * (n - 1)) * cubes.value());
}

template <typename Walk>
ErrorOr<double> kurt_from(Walk&& walk) {
    double n = 0;
    const ErrorOr<double> fourths = standard_powers<4>(walk, 4, true, n);
    if (!fourths) return fourths;
    return finite(fourths.value() * (n * (n + 1)) / ((n - 1) * (n - 2) * (n - 3)) -
                  3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
}

}  // namespace

ErrorOr<double> var_s(std::span<const double> list) {
    const ErrorOr<Scaled> v = variance(listed(list), true);
    if (!v) return v.error();
    return v.value().value * v.value().unit * v.value().unit;
}

Value var_s(std::span<const Arg> args, Ctx& ctx) { return spread<false, true, false>(args, ctx); }
Value var_p(std::span<const Arg> args, Ctx& ctx) { return spread<false, false, false>(args, ctx); }
Value vara(std::span<const Arg> args, Ctx& ctx) { return spread<true, true, false>(args, ctx); }
Value varpa(std::span<const Arg> args, Ctx& ctx) { return spread<true, false, false>(args, ctx); }
Value stdev_s(std::span<const Arg> args, Ctx& ctx) { return spread<false, true, true>(args, ctx); }
Value stdev_p(std::span<const Arg> args, Ctx& ctx) { return spread<false, false, true>(args, ctx); }
Value stdeva(std::span<const Arg> args, Ctx& ctx) { return spread<true, true, true>(args, ctx); }
Value stdevpa(std::span<const Arg> args, Ctx& ctx) { return spread<true, false, true>(args, ctx); }

Value devsq(std::span<const Arg> args, Ctx&) {
    const ErrorOr<CentralSums> s = central_sums<2>(arguments<false>(args));
    if (!s) return util::finish(s.error());
    if (s.value().n == 0) return util::finish(CellError::Num);
    return finish_number(squares(s.value()));
}

Value avedev(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return util::finish(list.error());
    const std::vector<double>& xs = list.value();
    if (xs.empty()) return util::finish(CellError::Num);
    const math::AccurateMean m = math::accurate_mean(xs);
    double total = 0;
    for (double x : xs) total += std::fabs(m.deviation(x));
    return finish_number(total / static_cast<double>(xs.size()));
}

ErrorOr<double> skew_of(std::span<const double> list) { return skew_from(listed(list)); }

ErrorOr<double> kurt_of(std::span<const double> list) { return kurt_from(listed(list)); }

Value skew(std::span<const Arg> args, Ctx&) { return finish_number(skew_from(arguments<false>(args))); }

Value skew_p(std::span<const Arg> args, Ctx&) {
    double n = 0;
    const ErrorOr<double> cubes = standard_powers<3>(arguments<false>(args), 1, false, n);
    if (!cubes) return finish_number(cubes);
    return finish_number(cubes.value() / n);
}

Value kurt(std::span<const Arg> args, Ctx&) { return finish_number(kurt_from(arguments<false>(args))); }

Value standardize(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return util::finish(x.error());
    const ErrorOr<double> mean = util::num(args, 1);
    if (!mean) return util::finish(mean.error());
    const ErrorOr<double> sd = util::num(args, 2);
    if (!sd) return util::finish(sd.error());
    if (sd.value() <= 0) return util::finish(CellError::Num);
    return finish_number((x.value() - mean.value()) / sd.value());
}

}  // namespace orlith_functions::stat
