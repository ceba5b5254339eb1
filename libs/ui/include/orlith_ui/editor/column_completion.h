#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_model/sheet/sheet.h"

namespace orlith_ui::editor {

// The text of a cell in the same column that extends a typed plain entry, in that
// cell's letter case, found upwards first, then downwards; each direction reads at
// most 5,000 rows and stops at a blank. Nothing for formulas, numerals, no match,
// or matches that differ other than in letter case.
std::optional<std::string> column_completion(const orlith_model::sheet::Sheet& sheet, std::uint32_t row,
                                             std::uint32_t col, std::string_view typed);

// What the completion adds after as many characters as were typed; nothing when
// the completion is shorter than the typed text.
std::optional<std::string_view> completion_rest(std::string_view completion, std::string_view typed) noexcept;

}  // namespace orlith_ui::editor
