#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"

// The dynamic-array family: functions that take whole arrays and build arrays
// of a shape they compute themselves.
namespace orlith_functions::dynamic {

// The family's 19 descriptors, in table order.
std::span<const FnSpec> specs();

}  // namespace orlith_functions::dynamic
