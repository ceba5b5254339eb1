#pragma once

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

// The vertical bar in the strip [left, right) beside the grid. Its range follows the used part of
// the sheet, not its million rows; `limit_y` is the frame's vertical scroll limit.
void vertical_scrollbar(SheetApp& app, gui::Context& ctx, gui::Painter& painter, float left, float right,
                        const Geo& geo, const orlith_model::sheet::Sheet& sheet, float limit_y,
                        const theme::Tokens& tokens);

// The horizontal bar in `rect`, for the sheet the last frame showed.
void horizontal_scrollbar(SheetApp& app, gui::Context& ctx, gui::Painter& painter, gui::Rect rect,
                          const theme::Tokens& tokens);

}  // namespace orlith_ui::grid
