#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_model/sheet/workbook.h"

// The checks an edit passes before its working copy replaces the document's
// workbook. Both look only at sheets whose handles differ and, within them, at
// the cells the stores list as different, so their cost follows the change.
namespace orlith_engine::cmd {

inline constexpr std::string_view PART_OF_ARRAY = "You can't change part of an array.";

// (sheet name, editable-range title) pairs whose password was given.
using UnlockedRanges = std::span<const std::pair<std::string, std::string>>;

// Refuses a change of content to a locked cell of a protected sheet that no
// open editable range covers. Sheets are paired by name, ASCII case ignored.
orlith_core::Result<void, EngineError> check_protection(const orlith_model::workbook::Workbook& old_wb,
                                                        std::span<const orlith_model::workbook::SheetHandle> new_sheets,
                                                        UnlockedRanges unlocked);

// None when an editable range lets the cell change, else the refusal text.
std::optional<std::string> locked_cell_error(const orlith_model::sheet::Sheet& sheet,
                                             orlith_core::addr::CellRef at, UnlockedRanges unlocked);

// Refuses a change to one cell of a legacy array formula that stays in place.
orlith_core::Result<void, EngineError> check_arrays(std::span<const orlith_model::workbook::SheetHandle> old_sheets,
                                                    std::span<const orlith_model::workbook::SheetHandle> new_sheets);

// Whether a multi-cell array formula meets the area without lying wholly
// inside it: moving or deleting the area would tear the array's cells apart.
bool tears_an_array(const orlith_model::store::CellStore& store, const orlith_core::addr::RangeRef& area);

// Equal content: formulas by text and array range, values exactly; the style never counts.
bool same_content(const orlith_model::cell::Cell* old_cell, const orlith_model::cell::Cell* new_cell);

}  // namespace orlith_engine::cmd
