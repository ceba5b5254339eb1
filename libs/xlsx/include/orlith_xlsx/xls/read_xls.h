#pragma once

#include <cstdint>
#include <span>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace orlith_xlsx::xls {

// An Excel 97-2003 workbook's values, formulas, number formats, merges, line sizes,
// sheet visibility, names, date system and calculation settings; everything else is
// named in the report. Nothing partial on failure.
orlith_core::Result<read::Imported, IoError> read_xls(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::xls
