#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// FILTER: the rows (or columns) of an array whose include flag is true.
namespace orlith_functions::dynamic {

// An include flag: a blank is FALSE, any text #VALUE! (even "TRUE"), an error
// itself, anything else as a boolean.
orlith_core::value::ErrorOr<bool> truthy(const orlith_core::value::Value& flag);

orlith_core::value::ErrorOr<orlith_core::value::Value> filter(std::span<const Arg> args);

}  // namespace orlith_functions::dynamic
