#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that add and multiply the numbers of their arguments.
namespace orlith_functions::math {

orlith_core::value::Value sum(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value sumsq(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value product(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value percentof(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
