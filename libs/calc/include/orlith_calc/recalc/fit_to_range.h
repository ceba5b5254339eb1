#pragma once

#include "orlith_core/addr.h"
#include "orlith_core/value.h"

namespace orlith_calc::recalc {

// A legacy array formula's result fitted to its range: a scalar or a one-element
// array fills it, a one-row or one-column array repeats across it, and what the
// array does not cover is #N/A. More than 16,000,000 cells give #NUM!.
orlith_core::value::Value fit_to_range(const orlith_core::value::Value& value, const orlith_core::addr::RangeRef& range);

}  // namespace orlith_calc::recalc
