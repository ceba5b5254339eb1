/*
 * Turns the random numbers supplied by ctx into cell values, either as drawn or scaled to a whole
 * number between two bounds.
 */
#include "orlith_functions/math/random.h"

#include <algorithm>
#include <cmath>

#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

ErrorOr<double> between(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<double> bottom = util::num(args, 0);
    if (!bottom) return bottom.error();
    const ErrorOr<double> top = util::num(args, 1);
    if (!top) return top.error();
    const double lo = std::ceil(bottom.value());
    const double hi = std::floor(top.value());
    // The bounds were rounded inwards, so 1.2 and 1.8 become 2 and 1: no whole number lies between
    // them.
    if (lo > hi) return CellError::Num;
    // With bounds 1 and 6, r = 0.5 gives floor(0.5 * 6) + 1 = 4.
    const double r = std::clamp(ctx.random(), 0.0, 1.0);
    // r = 1 would land one past hi.
    return std::min(std::floor(r * (hi - lo + 1)) + lo, hi);
}

}  // namespace

Value rand(std::span<const Arg>, Ctx& ctx) { return finish_number(ctx.random()); }

Value randbetween(std::span<const Arg> args, Ctx& ctx) { return finish_number(between(args, ctx)); }

}  // namespace orlith_functions::math
