#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace orlith_xlsx::xlsb {

inline constexpr std::string_view DATA_ONLY_WARNING =
    "XLSB data-only import: formulas become their saved results and will not recalculate. Formatting, charts, "
    "images, macros and other features are not imported; dates, currency and percentages may display as numbers. "
    "Save a new .xlsx file; XLSB saving is not supported.";
inline constexpr std::string_view MODULE_SHEETS_WARNING = "XLSB module sheets were skipped.";
inline constexpr std::string_view OTHER_SHEETS_WARNING = "XLSB non-worksheet sheets were skipped.";

// An Excel binary workbook's saved values, merges, sheet names and visibility and its
// date system; nothing partial on failure.
orlith_core::Result<read::Imported, IoError> read_xlsb(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::xlsb
