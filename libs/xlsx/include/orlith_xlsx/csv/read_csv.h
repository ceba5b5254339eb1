#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orlith_core/cell_budget.h"
#include "orlith_core/date.h"
#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::csv {

struct CsvOptions {
    orlith_core::date::DateSystem date_system = orlith_core::date::DateSystem::D1900;
    bool parse_values = true;
    std::uint8_t delimiter = 0;  // 0: chosen from the text
    std::uint8_t quote = 0;      // 0: the quotation mark
};

// The most non-empty cells one text may load: past it the read fails rather than
// holding a billion fields.
inline constexpr std::uint64_t CELL_BUDGET = 16'777'216;

// What the caller shows when rows or columns past the sheet were left out.
inline constexpr std::string_view TRUNCATED_WARNING =
    "The file has more rows or columns than a sheet can hold; only the first 1,048,576 rows and 16,384 columns were "
    "loaded.";

struct Csv {
    orlith_model::workbook::Workbook workbook;
    bool rows_cut = false;  // records past the last row were not read
    bool cols_cut = false;  // fields past the last column were dropped
    std::uint64_t texts_cut = 0;  // fields cut to the longest cell text

    bool truncated() const noexcept { return rows_cut || cols_cut; }
};

// One sheet "Sheet1" holding the text's records. Fails when the delimiter equals the
// quote, or with TooLarge past either cell budget (a count, and the memory the cells
// would take, by default the budget for a file of this size); nothing partial comes back.
orlith_core::Result<Csv, IoError> read_csv(std::span<const std::uint8_t> bytes, const CsvOptions& options,
                                           std::uint64_t cell_budget = CELL_BUDGET,
                                           std::optional<orlith_core::CellBudget> memory = std::nullopt);

}  // namespace orlith_xlsx::csv
