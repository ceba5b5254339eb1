#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

// Joining and repeating texts. A join stops with #VALUE! once it passes
// MAX_JOIN_BYTES, before reading further arguments.
namespace orlith_functions::text {

Result concatenate(std::span<const Arg> args);
// Every element of every argument, row by row.
Result concat(std::span<const Arg> args);
Result textjoin(std::span<const Arg> args);
Result rept(std::span<const Arg> args);

}  // namespace orlith_functions::text
