#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

// The page layout view's headers and footers as they print.
namespace orlith_ui::paper_view {

// The screen boxes of a page band's left, centre and right sections, in the sheet's own
// left-to-right order; `geo` must carry pages.
std::array<gui::Rect, 3> section_rects(const grid::Geo& geo, std::size_t page_row, std::size_t page_col, bool footer);

// The header or footer band of the page under a pointer in sheet order, when it is over one.
struct BandAt {
    std::size_t page_row = 0, page_col = 0;
    bool footer = false;
};
std::optional<BandAt> band_at(const grid::Geo& geo, gui::Vec2 point);

// The scaled "ui" size of the section editor and the hints.
float hf_ui_size(float scale) noexcept;

// The visible pages' headers and footers with their fields filled in, the sections of the band
// under `pointer` (sheet order) outlined, and a hint on an empty band there. The band being
// edited is left to its editor. Nothing without pages.
void paint_headers_footers(const SheetApp& app, gui::Painter& painter, const grid::Geo& geo,
                           const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                           const orlith_model::sheet::Sheet& sheet, std::optional<gui::Vec2> pointer);

}  // namespace orlith_ui::paper_view
