/*
 * Supplies an empty span of function specs for this namespace.
 */
#include "orlith_functions/engineering.h"

namespace orlith_functions::engineering {

std::span<const FnSpec> specs() { return {}; }

}  // namespace orlith_functions::engineering
