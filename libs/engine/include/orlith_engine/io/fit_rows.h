#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::io {

using RowRefit = std::function<void(orlith_model::workbook::Workbook&, std::size_t sheet, std::uint32_t row)>;

// Refits every row that holds cells, once per row. A row that had a size may grow
// to fit its content but never shrinks by more than half a pixel.
void fit_imported_rows(orlith_model::workbook::Workbook& wb);
// The same with another refit (tests count the calls).
void fit_imported_rows(orlith_model::workbook::Workbook& wb, const RowRefit& refit);

}  // namespace orlith_engine::io
