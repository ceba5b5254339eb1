#pragma once

#include <cstdint>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/xlsx_kind.h"

namespace orlith_xlsx::write {

// The workbook as the bytes of a package of that kind. Only reads the workbook and
// keeps nothing; what the format cannot hold is refused before any part is written.
// With `values_left` (formula cells still to calculate) the file asks to be recalculated on load.
orlith_core::Result<std::vector<std::uint8_t>, IoError> write_xlsx(const orlith_model::workbook::Workbook& book,
                                                                   XlsxKind kind, bool values_left = false);

}  // namespace orlith_xlsx::write
