#pragma once

#include "orlith_ui/grid/geo.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::grid {

// Reports the active cell to the accessibility tree, named by its reference and
// what it shows ("B2, 42"), its formula as the description, and focused while
// the grid holds the keyboard, so that moving the selection moves the focus.
void report_active_cell(const SheetApp& app, gui::Context& ctx, const Geo& geo,
                        const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_ui::grid
