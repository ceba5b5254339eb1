#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions::lift {

// Calls `spec.func`, once per element when a LIFTED position holds an array.
// Lifted arrays broadcast (a single row or column stretches; cells a smaller
// array does not cover get #N/A); the result keeps each call's top-left value,
// in row order, and a 1 x 1 result is the plain value. More than 10,000,000
// result cells are #NUM! before any call; an empty lifted array is #CALC!.
orlith_core::value::Value call_lifted(const FnSpec& spec, std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::lift
