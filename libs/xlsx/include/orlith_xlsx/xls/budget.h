#pragma once

#include <cstdint>

#include "orlith_core/cell_budget.h"
#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::xls {

// The limits of one import, shared by the globals and every worksheet.
struct Budget {
    static constexpr std::uint64_t MAX_TEXT = 268'435'456;

    orlith_core::CellBudget cells{};
    std::uint64_t texts_cut = 0;   // cells whose text was cut to the cell limit
    std::uint64_t text_bytes = 0;  // UTF-8 bytes; saturates
    std::uint64_t records = 0;     // joined records; saturates
    std::uint64_t record_limit = 40'000'000;

    orlith_core::Result<void, IoError> cell(bool formula = false);
    // Charges text of any origin: strings, and formula text a caller chooses to count.
    orlith_core::Result<void, IoError> text(std::uint64_t bytes);
    orlith_core::Result<void, IoError> record();
};

}  // namespace orlith_xlsx::xls
