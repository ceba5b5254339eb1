#pragma once

#include <span>

#include "orlith_core/addr.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/grid/panes.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::grid {

// The column letters and row numbers beside the panes, tinted where the selection touches them,
// with the select-all corner, the freeze grips and, during a freeze drag, where it will land.
// Painted left to right; a right-to-left sheet mirrors them with the rest of the grid.
void paint_headings(gui::Painter& painter, const Geo& geo, std::span<const Pane> panes,
                    std::span<const orlith_core::addr::RangeRef> selection, const GridGesture& gesture,
                    const theme::Tokens& tokens);

// The headings' text size in points at a geometry scale.
float heading_font_size(float scale) noexcept;

}  // namespace orlith_ui::grid
