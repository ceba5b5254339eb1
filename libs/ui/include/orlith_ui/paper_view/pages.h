#pragma once

#include <cstddef>
#include <vector>

#include "orlith_engine/selection.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/panes.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::paper_view {

// The cells one page shows and its cell area on screen, clipped to the cell
// rectangle: a pane of the page layout view, read by the headings like the
// normal view's quadrants.
using PageCells = grid::Pane;

// The most pages one frame visits, and the most of them whose cells it paints.
inline constexpr std::size_t MAX_VISITED_PAGES = 2000;
inline constexpr std::size_t MAX_PAINTED_PAGES = 96;

// Paints the grey canvas, the pages with their shadows, the cells each page
// prints, a veil over the pages beyond the printed range, and the selection.
// Nothing without a page geometry in `geo`.
std::vector<PageCells> paint_pages(const SheetApp& app, gui::Painter& painter, const grid::Geo& geo,
                                   const orlith_model::sheet::Sheet& sheet,
                                   const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                                   const orlith_engine::selection::Selection& selection, gui::Rect glide_rect,
                                   const theme::Tokens& tokens);

}  // namespace orlith_ui::paper_view
