#pragma once

#include <cstdint>
#include <vector>

#include "orlith_model/sheet/geometry.h"

namespace orlith_ui::grid {

// The lines from first to last, both included, that have a size, in order.
// A run of hidden lines is skipped with one search of the records, since
// they all start where it starts.
std::vector<std::uint32_t> visible_lines(const orlith_model::sheet::LineIndex& index, std::uint32_t first,
                                         std::uint32_t last);

}  // namespace orlith_ui::grid
