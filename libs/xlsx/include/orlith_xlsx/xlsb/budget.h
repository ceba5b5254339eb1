#pragma once

#include <cstdint>

#include "orlith_core/cell_budget.h"
#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::xlsb {

// What one file may make the model hold, over the shared strings and every worksheet.
struct Budget {
    static constexpr std::uint64_t MAX_TEXT = 67'108'864;

    orlith_core::CellBudget cells{};
    std::uint64_t texts_cut = 0;  // cells whose text was cut to the cell limit
    std::uint64_t text_bytes = 0;  // decoded UTF-8

    orlith_core::Result<void, IoError> cell();
    orlith_core::Result<void, IoError> text(std::uint64_t bytes);
};

}  // namespace orlith_xlsx::xlsb
