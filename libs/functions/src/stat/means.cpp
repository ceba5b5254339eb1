/*
 * Computes the arithmetic, geometric, harmonic and trimmed means of worksheet arguments. Each
 * function gathers its numbers, returns the first error met, refuses an empty set and passes its
 * result through finish_number. The arithmetic and trimmed means rest on the compensated summation
 * of the math library, while the other two add up logarithms or reciprocals directly.
 */
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/stat/collect.h"
#include "orlith_functions/stat/descriptive.h"
#include "rows.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

// Takes the gathered list with its error still inside, so a caller can pass the reader's result
// straight in; an empty list is #DIV/0!.
ErrorOr<double> mean_of(const ErrorOr<std::vector<double>>& list) {
    if (!list) return list.error();
    const std::vector<double>& xs = list.value();
    if (xs.empty()) return CellError::Div0;
    return math::accurate_mean(xs).value();
}

// The numbers of GEOMEAN and HARMEAN: at least one, all positive.
ErrorOr<std::vector<double>> positive_numbers(std::span<const Arg> args) {
    ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return list;
    if (list.value().empty()) return CellError::Num;
    for (double x : list.value())
        if (x <= 0) return CellError::Num;
    return list;
}

}  // namespace

Value average(std::span<const Arg> args, Ctx&) {
    // The numbers are summed as they are visited, so no list is built; the count returned by
    // each_number is the divisor and must be checked for 0 first.
    math::CompensatedSum total;
    const ErrorOr<std::size_t> n = util::each_number(args, [&](double x) { total.add(x); });
    if (!n) return util::finish(n.error());
    if (n.value() == 0) return util::finish(CellError::Div0);
    return finish_number(math::compensated_mean(total, n.value()).value());
}

Value averagea(std::span<const Arg> args, Ctx&) { return finish_number(mean_of(util::numbers_a(args))); }

Value geomean(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = positive_numbers(args);
    if (!list) return util::finish(list.error());
    double logs = 0;
    // Adding logarithms avoids a product that could overflow. For 2 and 8 the sum is ln 16, half
    // of it is ln 4, and the result is 4.
    for (double x : list.value()) logs += std::log(x);
    return finish_number(std::exp(logs / static_cast<double>(list.value().size())));
}

Value harmean(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = positive_numbers(args);
    if (!list) return util::finish(list.error());
    double reciprocals = 0;
    // positive_numbers has ruled out zero, so the division is defined. For 1 and 3 the sum is 4/3,
    // and 2 / (4/3) gives 1.5.
    for (double x : list.value()) reciprocals += 1 / x;
    return finish_number(static_cast<double>(list.value().size()) / reciprocals);
}

Value trimmean(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> data = util::array_numbers(args[0].value);
    if (!data) return util::finish(data.error());
    const ErrorOr<double> percent = util::num(args, 1);
    if (!percent) return util::finish(percent.error());
    const double p = percent.value();
    const std::size_t n = data.value().size();
    // The negated range test also turns away a NaN percent, which would pass a plain p < 0 || p >=
    // 1.
    if (!(p >= 0 && p < 1) || n == 0) return util::finish(CellError::Num);
    // p < 1 keeps 2t below n.
    const auto t = orlith_core::num::saturating_cast<std::size_t>(std::floor(p * static_cast<double>(n) * 0.5));
    // t values are dropped from each end. With n = 10 and p = 0.25, 1.25 is floored to 1 and 8
    // values remain. The span below points into s, so s must outlive it.
    const std::vector<double> s = sorted(data.value());
    const std::span<const double> middle(s.data() + t, n - 2 * t);
    return finish_number(math::accurate_mean(middle).value());
}

}  // namespace orlith_functions::stat
