/*
 * Supplies an empty list of function specs for the text namespace.
 */
#include "orlith_functions/text.h"

namespace orlith_functions::text {

std::span<const FnSpec> specs() { return {}; }

}  // namespace orlith_functions::text
