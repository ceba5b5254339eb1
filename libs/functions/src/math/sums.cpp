#include "orlith_functions/math/sums.h"

#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// Added one by one in argument and row order, starting from -0 (which leaves every
// first term exactly as it is); no compensated or pairwise summation.
ErrorOr<double> plain_sum(std::span<const Arg> args) {
    double total = -0.0;
    const ErrorOr<std::size_t> walked = util::each_number(args, [&](double x) { total += x; });
    if (!walked) return walked.error();
    return total;
}

ErrorOr<double> sum_of_squares(std::span<const Arg> args) {
    double total = -0.0;
    const ErrorOr<std::size_t> walked = util::each_number(args, [&](double x) { total += x * x; });
    if (!walked) return walked.error();
    return total;
}

ErrorOr<double> product_of(std::span<const Arg> args) {
    double p = 1;
    const ErrorOr<std::size_t> walked = util::each_number(args, [&](double x) { p *= x; });
    if (!walked) return walked.error();
    return walked.value() == 0 ? 0.0 : p;
}

ErrorOr<double> percent_of(std::span<const Arg> args) {
    if (args.size() < 2) return CellError::Value;
    const ErrorOr<double> part = plain_sum(args.first(1));
    if (!part) return part.error();
    const ErrorOr<double> whole = plain_sum(args.subspan(1, 1));
    if (!whole) return whole.error();
    if (whole.value() == 0) return CellError::Div0;
    return part.value() / whole.value();
}

}  // namespace

Value sum(std::span<const Arg> args, Ctx&) { return finish_number(plain_sum(args)); }
Value sumsq(std::span<const Arg> args, Ctx&) { return finish_number(sum_of_squares(args)); }
Value product(std::span<const Arg> args, Ctx&) { return finish_number(product_of(args)); }
Value percentof(std::span<const Arg> args, Ctx&) { return finish_number(percent_of(args)); }

}  // namespace orlith_functions::math
