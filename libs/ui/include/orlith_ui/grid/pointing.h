#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_ui/editor/edit_state.h"

// The reference texts that pointing writes into a formula being typed.
namespace orlith_ui::grid {

using orlith_core::addr::CellRef;

// "Sheet!ref" with the sheet name quoted as formulas need, exactly when the shown
// sheet is not the edited cell's.
std::string qualified_ref(std::string_view ref, std::uint32_t shown_sheet, std::string_view shown_name,
                          std::uint32_t edit_sheet);

// The cell alone when both are the same, else the range spanning them.
std::string spanning_ref(CellRef anchor, CellRef cell);

// An arrow key's pointing step: the text to insert and the cell that becomes `point_anchor`.
struct PointStep {
    std::string text;
    CellRef cell;
    friend bool operator==(const PointStep&, const PointStep&) = default;
};
PointStep point_step(const editor::EditState& edit, int row_step, int col_step, bool extend);

}  // namespace orlith_ui::grid
