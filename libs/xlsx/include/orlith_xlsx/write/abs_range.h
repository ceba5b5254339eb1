#pragma once

#include <string>

#include "orlith_core/addr.h"

namespace orlith_xlsx::write {

// The absolute A1 form of a print area or title range: $A$1:$C$3, $B$2, whole rows
// as $1:$3, whole columns as $A:$C. Corners are written as stored.
std::string abs_range(const orlith_core::addr::RangeRef& range);

}  // namespace orlith_xlsx::write
