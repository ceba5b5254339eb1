#pragma once

#include <cstddef>
#include <vector>

#include "orlith_core/value.h"

namespace orlith_functions::stat {

// `count` observations of k numbers from x, observation after observation:
// observation i is row i of x, or column i when `by_columns` (each column read
// top to bottom). The first cell in that order that is not a number decides: an
// error is itself, anything else #VALUE!.
orlith_core::value::ErrorOr<std::vector<double>> read_observations(const orlith_core::value::Array& x,
                                                                   std::size_t count, std::size_t k,
                                                                   bool by_columns);

}  // namespace orlith_functions::stat
