#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/command.h"

// The fill handle and moving cells by the selection's border.
namespace orlith_ui::grid {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// The range a fill drag from `source` to the cell (row, col) covers; a diagonal tie fills vertically.
RangeRef fill_target(const RangeRef& source, std::uint32_t row, std::uint32_t col) noexcept;

// The drop of the fill handle: nothing when the target is the source.
std::optional<Command> fill_command(const RangeRef& source, const RangeRef& target, bool alternate);

// The fill-down double-click: down the guide column beside the source while it holds values.
std::optional<Command> fill_down_command(const orlith_model::sheet::Sheet& sheet, const RangeRef& source);

// Where the moved block's top-left lands with the grabbed cell under `pointer`, kept on the sheet.
CellRef move_target(const RangeRef& source, CellRef grabbed, CellRef pointer) noexcept;

// The cut and the paste of a move: nothing when the block lands where it was.
std::optional<std::pair<Command, Command>> move_commands(const RangeRef& source, CellRef target);

}  // namespace orlith_ui::grid
