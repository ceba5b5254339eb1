/*
 * Returns an empty list of function specs for this namespace.
 */
#include "orlith_functions/ets.h"

namespace orlith_functions::ets {

std::span<const FnSpec> specs() { return {}; }

}  // namespace orlith_functions::ets
