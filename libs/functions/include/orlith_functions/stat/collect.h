#pragma once

#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions::stat {

// The numbers of the mode functions: number arguments and the number elements of
// arrays, in order; text and booleans are skipped, a blank argument is #VALUE!
// and the first error met is the result.
orlith_core::value::ErrorOr<std::vector<double>> mode_numbers(std::span<const Arg> args);

// A sorted copy: ascending under the IEEE total order, stable.
std::vector<double> sorted(std::span<const double> list);

}  // namespace orlith_functions::stat
