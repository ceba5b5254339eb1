#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that draw from the caller's random source, once per call.
namespace orlith_functions::math {

orlith_core::value::Value rand(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value randbetween(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
