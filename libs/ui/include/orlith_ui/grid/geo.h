#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_pages/page_grid.h"
#include "orlith_model/sheet/geometry.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/axis_cache.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui::grid {

// Where the shown sheet lies on screen in one frame. Lengths in the sheet are
// sheet units, `scale` points each; everything else here is in points.
struct Geo {
    orlith_core::Shared<Outline> row_outline;
    orlith_core::Shared<Outline> col_outline;
    orlith_core::Shared<orlith_model::sheet::LineIndex> rows;
    orlith_core::Shared<orlith_model::sheet::LineIndex> cols;
    gui::Rect rect;   // headers, gutters and cells
    gui::Rect cells;  // from the cell origin to rect's bottom-right
    float scroll_x = 0;  // sheet units past the first unfrozen column
    float scroll_y = 0;
    std::optional<orlith_core::Shared<orlith_pages::PageGrid>> page;  // the page layout view only
    float scale = 0.8f;
    float row_header_width = 0;
    float col_header_height = 0;
    float row_gutter = 0;
    float col_gutter = 0;
    std::uint32_t frozen_rows = 0;
    std::uint32_t frozen_cols = 0;
    float frozen_width = 0;
    float frozen_height = 0;
    bool rtl = false;

    static Geo make(const orlith_model::sheet::Sheet& sheet, gui::Rect rect, float scroll_x, float scroll_y);
    // The page layout view: the print scale applies and nothing is frozen.
    static Geo paged(const orlith_model::sheet::Sheet& sheet, gui::Rect rect,
                     orlith_core::Shared<orlith_pages::PageGrid> page_grid, float scroll_x, float scroll_y);

    // Left edge of a column and top edge of a row; the count itself gives the far edge.
    float x(std::uint32_t col) const noexcept;
    float y(std::uint32_t row) const noexcept;
    // Always a valid line, hidden lines only when they are the last.
    std::uint32_t col_at(float x) const noexcept;
    std::uint32_t row_at(float y) const noexcept;
    orlith_core::addr::CellRef cell_at(gui::Vec2 pos) const noexcept;
    // One cell, never a merged area.
    gui::Rect cell_rect(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col) const noexcept;
    // From the top-left of the range's first cell to the bottom-right of its last.
    gui::Rect range_rect(const orlith_model::sheet::Sheet& sheet, const orlith_core::addr::RangeRef& range) const noexcept;
    // The panes the range touches: top-left, top-right, bottom-left, bottom-right, as present.
    std::vector<gui::Rect> range_panes(const orlith_core::addr::RangeRef& range) const;
};

// Points per sheet unit in the page layout view: the zoom times the print scale.
float paged_scale(const orlith_model::sheet::Sheet& sheet, float print_scale) noexcept;

enum class Axis : std::uint8_t { Rows, Columns };

// The frozen line count a drag of the freeze handle to `point` asks for.
std::uint32_t freeze_boundary(const Geo& geo, Axis axis, gui::Vec2 point) noexcept;

// The drop-down button of a list validation beside the cell, when shown.
std::optional<gui::Rect> validation_arrow(const orlith_model::sheet::Sheet& sheet, const Geo& geo, std::uint32_t row,
                                          std::uint32_t col) noexcept;

}  // namespace orlith_ui::grid
