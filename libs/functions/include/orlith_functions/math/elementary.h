#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows of one or two numbers: powers, logarithms, angles and pi. The
// names hide the C library's within this namespace, so those are called as std::.
namespace orlith_functions::math {

orlith_core::value::Value abs(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sign(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sqrt(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sqrtpi(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value exp(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value ln(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value log10(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value power(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value log(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value pi(std::span<const Arg> args, Ctx& ctx);

orlith_core::value::Value sin(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value cos(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value tan(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value cot(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value csc(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sec(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value asin(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value acos(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value atan(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value acot(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value atan2(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value degrees(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value radians(std::span<const Arg> args, Ctx& ctx);

orlith_core::value::Value sinh(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value cosh(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value tanh(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value coth(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value csch(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sech(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value asinh(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value acosh(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value atanh(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value acoth(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
