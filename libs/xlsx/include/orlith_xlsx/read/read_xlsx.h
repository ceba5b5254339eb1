#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orlith_core/cell_budget.h"
#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read_report.h"

namespace orlith_xlsx::read {

// A workbook package as the model holds it, with the warnings of its import.
struct Imported {
    orlith_model::workbook::Workbook workbook;
    ReadReport report;
};

// Any of the four package kinds, transitional or strict. Only an unusable container, a
// missing or foreign workbook part, an unreadable shared-strings part and size limits
// fail; everything else becomes a warning. The limits are the package's and the cells' (tests
// shrink them); without a cell budget, the one for a file of this size.
orlith_core::Result<Imported, IoError> read_xlsx(std::span<const std::uint8_t> bytes,
                                                 const package::Limits& limits = {},
                                                 std::optional<orlith_core::CellBudget> budget = std::nullopt);

// The warning of a workbook whose macros were read and are saved again.
inline constexpr std::string_view MACROS_KEPT_WARNING = "macros (VBA project) were kept but not executed";

// More sheet elements than this fail with TooLarge: each may name one tiny part again.
inline constexpr std::size_t MAX_SHEETS = 65'536;

}  // namespace orlith_xlsx::read
