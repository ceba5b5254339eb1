#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "orlith_core/cell_budget.h"
#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace orlith_xlsx::ods {

// An OpenDocument spreadsheet's saved values, merges and sheet names; nothing partial on failure.
orlith_core::Result<read::Imported, IoError> read_ods(std::span<const std::uint8_t> bytes,
                                                     orlith_core::CellBudget budget = orlith_core::CellBudget());

// Refuses an encrypted package and a manifest that is not one well-formed manifest:manifest.
orlith_core::Result<void, IoError> check_manifest(std::string_view manifest);

}  // namespace orlith_xlsx::ods
