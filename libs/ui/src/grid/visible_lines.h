#pragma once

#include <cstdint>
#include <vector>

#include "orlith_model/sheet/geometry.h"

namespace orlith_ui::grid {

// The lines from first to last, both included, that have a size, in order.
// Hidden lines are skipped through their records, so a run of hidden lines
// costs its records, not one lookup per line.
std::vector<std::uint32_t> visible_lines(const orlith_model::sheet::LineIndex& index, std::uint32_t first,
                                         std::uint32_t last);

}  // namespace orlith_ui::grid
