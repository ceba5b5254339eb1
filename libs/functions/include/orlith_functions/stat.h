#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"

namespace orlith_functions::stat {

// The statistical family's descriptors, in table order.
std::span<const FnSpec> specs();

}  // namespace orlith_functions::stat
