#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions::stat {

// The statistical family's descriptors, in table order.
std::span<const FnSpec> specs();

// The mean of the number list; nothing collected is #DIV/0!.
orlith_core::value::Value average(std::span<const Arg> args, Ctx& ctx);
// How many numbers the arguments hold; never an error.
orlith_core::value::Value count(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::stat
