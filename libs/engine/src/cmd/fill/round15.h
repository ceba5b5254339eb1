#pragma once

#include "orlith_core/value.h"

namespace orlith_engine::fill {

// A computed fill number as a cell value: rounded to 15 significant digits
// (halves away from zero), -0 as 0, a non-finite result as #NUM!.
orlith_core::value::Value rounded_number(double x);

}  // namespace orlith_engine::fill
