#pragma once

#include <cstdint>
#include <optional>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/rect.h"

// Where a pointer position falls on the grid. Positions are already mirrored
// in right-to-left sheets, as the gestures see them.
namespace orlith_ui::grid {

enum class Zone : std::uint8_t { Elsewhere, Cells, ColumnHeaders, RowHeaders, Corner };

Zone zone_at(const Geo& geo, gui::Vec2 point) noexcept;

// Right-to-left sheets are painted mirrored about the grid's vertical centre line;
// the same reflection takes a pointer position into sheet order and back.
gui::Vec2 mirrored(const Geo& geo, gui::Vec2 point) noexcept;

// A line's far edge near the pointer: the column (row) and the edge's screen position.
struct Edge {
    std::uint32_t line = 0;
    float at = 0;
    friend bool operator==(const Edge&, const Edge&) = default;
};

// The column whose right edge lies within 4 points of x.
std::optional<Edge> col_edge(const Geo& geo, const orlith_model::sheet::Sheet& sheet, float x) noexcept;
// The row whose bottom edge lies within 3 points of y.
std::optional<Edge> row_edge(const Geo& geo, const orlith_model::sheet::Sheet& sheet, float y) noexcept;

// The freeze handle under the point: Columns for the one in the column header band.
std::optional<Axis> freeze_handle_at(const Geo& geo, gui::Vec2 point) noexcept;

// The cell under the point held one point inside the cell area.
orlith_core::addr::CellRef clamped_cell(const Geo& geo, gui::Vec2 point) noexcept;

// Sheet units to scroll by in one dragged frame: (sideways, downwards).
gui::Vec2 auto_scroll(const Geo& geo, gui::Vec2 point) noexcept;

}  // namespace orlith_ui::grid
