#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/command.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/grid_state.h"

// What the row and column headers' gestures send.
namespace orlith_ui::grid {

using orlith_core::addr::RangeRef;

// Whole columns `from` to `to` (rows) in either order, as one range.
RangeRef whole_lines(Axis axis, std::uint32_t from, std::uint32_t to) noexcept;

// Some selected range spans whole columns (rows) and holds the line.
bool line_selected(std::span<const RangeRef> ranges, Axis axis, std::uint32_t line) noexcept;

// A double-click on the far edge of a column (row).
Command autofit_command(std::span<const RangeRef> ranges, Axis axis, std::uint32_t line);

// One dragged frame of a resize: the toast's text and the command setting the size.
struct ResizeStep {
    std::string toast;
    Command command;
};
ResizeStep resize_column_step(const gesture::ResizeColumn& resize, std::span<const RangeRef> ranges, float pointer_x,
                              float scale);
ResizeStep resize_row_step(const gesture::ResizeRow& resize, std::span<const RangeRef> ranges, float pointer_y,
                           float scale);

// The columns move as the pointer stands now over the cell area.
gesture::MoveColumns move_columns_step(const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                                       const RangeRef& source, float pointer_x);
std::optional<Command> move_columns_command(const gesture::MoveColumns& move);

// The drop of a freeze handle: nothing when the counts stay.
std::optional<Command> freeze_command(const gesture::Freeze& freeze, std::uint32_t frozen_rows,
                                      std::uint32_t frozen_cols);

}  // namespace orlith_ui::grid
