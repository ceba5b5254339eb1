#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "orlith_core/shared.h"
#include "orlith_pages/page_grid.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::paper_view {

// Lays a sheet out in pages reaching at least a row and a column; `PageGrid::build`
// in the program. Costly, so the cache calls it only on a new key or more coverage.
using PageBuilder = std::function<std::optional<orlith_pages::PageGrid>(
    const orlith_model::workbook::Workbook&, std::size_t, std::uint32_t, std::uint32_t)>;

// The page geometry for one frame of the active document's sheet, from the cache
// when its key still holds, grown when the screen (`width` × `height` points at
// scroll offsets in sheet units) shows rows or columns it does not cover. None
// without an active document, for a sheet index past the end or when a build fails;
// the grid then lays the sheet out as in normal view.
std::optional<orlith_core::Shared<orlith_pages::PageGrid>> grid_for(
    SheetApp& app, const orlith_model::workbook::Workbook& book, std::size_t sheet_index, float width, float height,
    float scroll_x, float scroll_y, const PageBuilder& build);

// Makes the cached geometry reach a cell, with some room beyond it, before the grid
// scrolls the cell into view.
void ensure_covers(SheetApp& app, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                   std::uint32_t row, std::uint32_t col, const PageBuilder& build);

}  // namespace orlith_ui::paper_view
