/*
 * Gives the date family an empty list of function rows.
 */
#include "orlith_functions/date.h"

namespace orlith_functions::date {

std::span<const FnSpec> specs() { return {}; }

}  // namespace orlith_functions::date
