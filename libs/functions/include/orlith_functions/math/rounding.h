#pragma once

#include <cstdint>
#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that round to digits, to multiples and to whole numbers. Their
// quotients, products and results are snapped to 15 significant digits, so that
// 0.1 + 0.2 rounds as the 0.3 it shows.
namespace orlith_functions::math {

// x rounded at decimal position `digits` (negative: left of the point), away from
// zero or toward it. x is returned unchanged when the scaled value reaches 1e17.
double round_dir(std::int32_t digits, bool away, double x) noexcept;
// CEILING.PRECISE and ISO.CEILING: up to a multiple of |significance| (default 1).
orlith_core::value::ErrorOr<double> ceiling_precise(std::span<const Arg> args);

orlith_core::value::Value round(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value roundup(std::span<const Arg> args, Ctx& ctx);
// Also TRUNC, whose digit count defaults to 0.
orlith_core::value::Value rounddown(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value mround(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value ceiling(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value ceiling_math(std::span<const Arg> args, Ctx& ctx);
// The row of CEILING.PRECISE and ISO.CEILING.
orlith_core::value::Value ceiling_precise(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value floor(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value floor_math(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value floor_precise(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value int_(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value even(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value odd(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value mod(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value quotient(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
