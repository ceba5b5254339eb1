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
orlith_core::Result<std::vector<std::uint8_t>, IoError> write_xlsx(const orlith_model::workbook::Workbook& book,
                                                                   XlsxKind kind);

}  // namespace orlith_xlsx::write
