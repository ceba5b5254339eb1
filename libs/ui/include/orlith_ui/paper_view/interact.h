#pragma once

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/paper_view/margins.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::paper_view {

// The page layout view's share of the grid's input, once the pages, their headers and footers and
// the rulers are painted: it saves a header or footer edit that no longer applies, runs the margin
// handles, opens a header or footer on a click into its band or on the Insert tab's request, and
// shows the open one's section editor. The rulers' feedback goes back to the frame, whose own hover
// must not replace their cursor.
RulerFeedback interact(SheetApp& app, gui::Surface ui, const gui::Response& response, const grid::Geo& geo,
                       const orlith_model::sheet::Sheet& sheet, const orlith_model::workbook::Workbook& book);

}  // namespace orlith_ui::paper_view
