#pragma once

#include <cstdint>

#include "orlith_engine/selection.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

// Paints over one pane's cells what the user has selected or is doing: the
// shading, the boxes of the references of a formula being typed, the current
// range's frame at the glide rectangle, the active cell, the fill handle, drag
// previews and the running dashes of copied cells.
void paint_selection(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                     const orlith_engine::selection::Selection& selection, gui::Rect glide_rect,
                     const theme::Tokens& tokens, const SheetApp& app, std::uint32_t row_first,
                     std::uint32_t row_last, std::uint32_t col_first, std::uint32_t col_last);

}  // namespace orlith_ui::grid
