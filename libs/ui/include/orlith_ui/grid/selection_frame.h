#pragma once

#include <vector>

#include "orlith_core/addr.h"
#include "orlith_engine/selection.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui::grid {

// Where the selection's last range lies on screen, with its fill handle and border.
struct SelectionFrame {
    orlith_core::addr::RangeRef source;  // the last range, else the active cell
    gui::Rect rect;
    gui::Rect fill_box;  // ±4.5 points around the bottom-right corner
    std::vector<gui::Rect> source_panes;
    std::vector<gui::Rect> corner_panes;  // those of the bottom-right cell

    static SelectionFrame make(const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                               const orlith_engine::selection::Selection& selection);

    // Only where a pane shows it: a corner behind frozen panes has no handle.
    bool on_fill_handle(gui::Vec2 point) const noexcept;
    // Within 3 points of the rectangle's edge, on either side.
    bool on_border(gui::Vec2 point) const noexcept;
};

}  // namespace orlith_ui::grid
