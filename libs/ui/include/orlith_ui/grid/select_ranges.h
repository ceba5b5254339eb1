#pragma once

#include <cstdint>

#include "orlith_core/addr.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

// Selects one range, or with `additive` toggles it in the selection; (row, col) becomes
// the active cell while the range stays selected.
void select_ranges(SheetApp& app, const orlith_core::addr::RangeRef& range, bool additive, std::uint32_t row,
                   std::uint32_t col);

}  // namespace orlith_ui::grid
