/*
 * Returns an empty span, so this list contributes no function specs.
 */
#include "orlith_functions/financial.h"

namespace orlith_functions::financial {

std::span<const FnSpec> specs() { return {}; }

}  // namespace orlith_functions::financial
