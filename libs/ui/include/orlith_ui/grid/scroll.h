#pragma once

#include "orlith_model/sheet/sheet.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

// Moves the active view by sheet units, never above or left of its start; no upper bound.
void scroll_by(SheetApp& app, float dx, float dy);

// The furthest offsets the normal views scroll to: the column 20 and the row 40 before the end
// at the cells' leading edges, counted from the first unfrozen line.
struct ScrollLimits {
    float x = 0;
    float y = 0;
};
ScrollLimits scroll_limits(const orlith_model::sheet::Sheet& sheet) noexcept;

}  // namespace orlith_ui::grid
