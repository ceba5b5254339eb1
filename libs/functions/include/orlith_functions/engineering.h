#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"

namespace orlith_functions::engineering {

// The engineering family's descriptors, in table order.
std::span<const FnSpec> specs();

}  // namespace orlith_functions::engineering
