#pragma once

#include <cstddef>
#include <cstdint>

#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd {

// Fits the row's stored height to the fonts, wrapping and line feeds of its
// cells; a height the user set stays. Takes the sheet for change only when the
// row's record changes. Past the last sheet nothing happens.
void auto_row_height(orlith_model::workbook::Workbook& wb, std::size_t sheet, std::uint32_t row);

}  // namespace orlith_engine::cmd
