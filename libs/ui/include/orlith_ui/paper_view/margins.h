#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "orlith_core/shared.h"
#include "orlith_pages/page_grid.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/cursor.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/geometry.h"
#include "orlith_ui/paper_view/ruler_drag.h"

namespace orlith_ui {
struct SheetApp;
}

// Dragging page margins on the page layout view's rulers.
namespace orlith_ui::paper_view {

// The margin in inches, in whole hundredths, that a pointer `position` points from the page's
// near edge gives the edge, kept half an inch from the opposite margin and outside the header
// and footer; none for a page that is not a positive finite size or a position that is not finite.
std::optional<double> margin_from_drag(Edge edge, const std::array<double, 6>& margins, double position,
                                       double page_width, double page_height);

// "Left Margin: 0.70 in", or in centimetres.
std::string margin_tip(bool metric, double inches, i18n::Language language, Edge edge);

// The page layout of a margin drag on this sheet, else `grid`; laid out again only when the
// dragged value moves, on a copy of the workbook.
orlith_core::Shared<orlith_pages::PageGrid> with_dragged_margin(
    SheetApp& app, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
    orlith_core::Shared<orlith_pages::PageGrid> grid, const PageBuilder& build);

// What the margin handles showed this frame: the tooltip's text, and the resize cursor while
// a handle is hovered or dragged, which the grid's own hovering must not replace.
struct RulerFeedback {
    std::optional<std::string> tip;
    std::optional<gui::Cursor> cursor;
};

// The rulers' margin handles: hovering one shows its value, dragging it previews the pages,
// releasing saves it through the page setup command and Escape drops it.
RulerFeedback ruler_interact(SheetApp& app, gui::Context& ctx, gui::Rect grid_area,
                                          const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_ui::paper_view
