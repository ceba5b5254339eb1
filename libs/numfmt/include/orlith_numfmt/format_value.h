#pragma once

#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_numfmt/number_format.h"

namespace orlith_numfmt {

// The display text of any cell value under a format, with the section's colour
// and fill. Never fails: a non-finite number shows "#NUM!".
Formatted format_value(const orlith_core::value::Value& value, const NumberFormat& format,
                       orlith_core::date::DateSystem system);

}  // namespace orlith_numfmt
