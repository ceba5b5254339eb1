#pragma once

#include <cstddef>
#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions::financial {

// A par of 1000 when the position holds an empty literal; otherwise read as a number.
orlith_core::value::ErrorOr<double> par_arg(std::span<const Arg> args, std::size_t i);
// Date argument i as a serial of a whole day, by the date argument rule.
orlith_core::value::ErrorOr<double> day_arg(std::span<const Arg> args, std::size_t i, Ctx& ctx);

}  // namespace orlith_functions::financial
