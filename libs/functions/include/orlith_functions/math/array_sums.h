#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that add up element-wise products and terms of arrays.
namespace orlith_functions::math {

using PairFn = double (*)(double x, double y);

// The pair functions: x² − y², x² + y² and (x − y)².
double sumx2my2(double x, double y) noexcept;
double sumx2py2(double x, double y) noexcept;
double sumxmy2(double x, double y) noexcept;

// The sum of `pair` over the number pairs of arguments 0 and 1, taken element by
// element in row-major order: #N/A when the element counts differ, #DIV/0!
// without a single pair of numbers.
orlith_core::value::ErrorOr<double> pair_sum(std::span<const Arg> args, PairFn pair);

orlith_core::value::Value sumproduct(std::span<const Arg> args, Ctx& ctx);
// The rows SUMX2MY2, SUMX2PY2 and SUMXMY2.
orlith_core::value::Value sumx2my2(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sumx2py2(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sumxmy2(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value seriessum(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
