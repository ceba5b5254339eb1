#include <cmath>

#include "orlith_functions/stat/descriptive.h"
#include "rows.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;
using Collector = ErrorOr<std::vector<double>> (*)(std::span<const Arg>);

double mean(std::span<const double> list) { return sum_of(over(list)) / static_cast<double>(list.size()); }

// Sample (n - 1) or population (n) variance; too few numbers is #DIV/0!.
ErrorOr<double> variance(std::span<const double> list, bool sample) {
    const std::size_t n = list.size();
    if (n < (sample ? 2u : 1u)) return CellError::Div0;
    return squared_deviations(over(list), mean(list)) / static_cast<double>(sample ? n - 1 : n);
}

template <Collector COLLECT, bool SAMPLE, bool ROOT>
Value spread(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = COLLECT(args);
    if (!list) return util::finish(list.error());
    const ErrorOr<double> v = variance(list.value(), SAMPLE);
    if (!v || !ROOT) return finish_number(v);
    return finish_number(std::sqrt(v.value()));
}

// Sum of z^3 (POWER 3) or z^4 (POWER 4) with z = (x - m) / s, each power a product.
template <int POWER>
double standard_powers(std::span<const double> list, double m, double s) {
    double total = 0;
    for (double x : list) {
        const double z = (x - m) / s;
        if constexpr (POWER == 3) total += z * z * z;
        else total += (z * z) * (z * z);
    }
    return total;
}

// The mean and spread of a shape row's list: at least `least` numbers and a
// spread that is not zero, else #DIV/0!; `sample` chooses the n - 1 divisor.
struct Shape {
    double mean = 0;
    double sd = 0;
};
ErrorOr<Shape> shape(std::span<const double> list, std::size_t least, bool sample) {
    const std::size_t n = list.size();
    if (n < least || n == 0) return CellError::Div0;
    Shape out{mean(list), 0};
    const double v = squared_deviations(over(list), out.mean) / static_cast<double>(sample ? n - 1 : n);
    if (v == 0) return CellError::Div0;
    out.sd = std::sqrt(v);
    return out;
}

ErrorOr<double> finite(double x) {
    if (!std::isfinite(x)) return CellError::Num;
    return x;
}

template <ErrorOr<double> (*SHAPE)(std::span<const double>)>
Value shape_row(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return util::finish(list.error());
    return finish_number(SHAPE(list.value()));
}

}  // namespace

ErrorOr<double> var_s(std::span<const double> list) { return variance(list, true); }

Value var_s(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers, true, false>(args, ctx); }
Value var_p(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers, false, false>(args, ctx); }
Value vara(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers_a, true, false>(args, ctx); }
Value varpa(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers_a, false, false>(args, ctx); }
Value stdev_s(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers, true, true>(args, ctx); }
Value stdev_p(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers, false, true>(args, ctx); }
Value stdeva(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers_a, true, true>(args, ctx); }
Value stdevpa(std::span<const Arg> args, Ctx& ctx) { return spread<util::numbers_a, false, true>(args, ctx); }

Value devsq(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return util::finish(list.error());
    if (list.value().empty()) return util::finish(CellError::Num);
    return finish_number(squared_deviations(over(list.value()), mean(list.value())));
}

Value avedev(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return util::finish(list.error());
    const std::vector<double>& xs = list.value();
    if (xs.empty()) return util::finish(CellError::Num);
    const double m = mean(xs);
    double total = 0;
    for (double x : xs) total += std::fabs(x - m);
    return finish_number(total / static_cast<double>(xs.size()));
}

ErrorOr<double> skew_of(std::span<const double> list) {
    const ErrorOr<Shape> s = shape(list, 3, true);
    if (!s) return s.error();
    const auto n = static_cast<double>(list.size());
    return finite(n / ((n - 2) * (n - 1)) * standard_powers<3>(list, s.value().mean, s.value().sd));
}

ErrorOr<double> kurt_of(std::span<const double> list) {
    const ErrorOr<Shape> s = shape(list, 4, true);
    if (!s) return s.error();
    const auto n = static_cast<double>(list.size());
    const double fourths = standard_powers<4>(list, s.value().mean, s.value().sd);
    return finite(fourths * (n * (n + 1)) / ((n - 1) * (n - 2) * (n - 3)) - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
}

Value skew(std::span<const Arg> args, Ctx& ctx) { return shape_row<skew_of>(args, ctx); }

Value skew_p(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return util::finish(list.error());
    const ErrorOr<Shape> s = shape(list.value(), 1, false);
    if (!s) return util::finish(s.error());
    const auto n = static_cast<double>(list.value().size());
    return finish_number(standard_powers<3>(list.value(), s.value().mean, s.value().sd) / n);
}

Value kurt(std::span<const Arg> args, Ctx& ctx) { return shape_row<kurt_of>(args, ctx); }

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
