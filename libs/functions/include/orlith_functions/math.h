#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"

namespace orlith_functions::math {

// The maths family's 86 descriptors, in table order; the registry's first family.
std::span<const FnSpec> specs();

}  // namespace orlith_functions::math
