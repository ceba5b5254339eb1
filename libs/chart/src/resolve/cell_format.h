#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_model/sheet/workbook.h"

namespace orlith_chart::resolve {

// The number-format code of the cell's effective style; "General" off the sheet.
std::string_view cell_format(const orlith_model::workbook::Workbook& workbook, const orlith_model::sheet::Sheet& sheet,
                             std::uint64_t row, std::uint64_t col);

}  // namespace orlith_chart::resolve
