#pragma once

#include <span>

#include "orlith_functions/fn_spec.h"

// Exponential-smoothing forecasts: a values range on an irregular timeline made
// into a regular series (ets/series.h, on the axes of ets/timeline.h), and an
// additive (AAA) model fitted to it (ets/fit.h).
namespace orlith_functions::ets {

// The family's descriptors, in table order.
std::span<const FnSpec> specs();

}  // namespace orlith_functions::ets
