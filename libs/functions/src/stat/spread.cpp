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

// The shape rows' list with at least `least` numbers and a spread that is not
// zero, else #DIV/0!; `sample` chooses the n - 1 divisor for the spread.
struct Shape {
    std::vector<double> list;
    double mean = 0;
    double sd = 0;
};
ErrorOr<Shape> shape(std::span<const Arg> args, std::size_t least, bool sample) {
    ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return list.error();
    Shape out{std::move(list).value(), 0, 0};
    const std::size_t n = out.list.size();
    if (n < least || n == 0) return CellError::Div0;
    out.mean = mean(out.list);
    const double v = squared_deviations(over(out.list), out.mean) / static_cast<double>(sample ? n - 1 : n);
    if (v == 0) return CellError::Div0;
    out.sd = std::sqrt(v);
    return out;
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

Value skew(std::span<const Arg> args, Ctx&) {
    const ErrorOr<Shape> s = shape(args, 3, true);
    if (!s) return util::finish(s.error());
    const auto n = static_cast<double>(s.value().list.size());
    const double cubes = standard_powers<3>(s.value().list, s.value().mean, s.value().sd);
    return finish_number(n / ((n - 2) * (n - 1)) * cubes);
}

Value skew_p(std::span<const Arg> args, Ctx&) {
    const ErrorOr<Shape> s = shape(args, 1, false);
    if (!s) return util::finish(s.error());
    const auto n = static_cast<double>(s.value().list.size());
    return finish_number(standard_powers<3>(s.value().list, s.value().mean, s.value().sd) / n);
}

Value kurt(std::span<const Arg> args, Ctx&) {
    const ErrorOr<Shape> s = shape(args, 4, true);
    if (!s) return util::finish(s.error());
    const auto n = static_cast<double>(s.value().list.size());
    const double fourths = standard_powers<4>(s.value().list, s.value().mean, s.value().sd);
    return finish_number(fourths * (n * (n + 1)) / ((n - 1) * (n - 2) * (n - 3)) -
                         3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
}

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
