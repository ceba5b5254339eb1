#pragma once

#include <cstdint>
#include <vector>

#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui::grid {

// One frozen-pane quadrant: its visible lines, inclusive, and its screen rectangle.
struct Pane {
    std::uint32_t first_row = 0, last_row = 0;
    std::uint32_t first_col = 0, last_col = 0;
    gui::Rect rect;
};

// The panes of the normal views in painting order: scrolled, above, left, corner, the empty ones left out.
std::vector<Pane> quadrants(const Geo& geo);

}  // namespace orlith_ui::grid
