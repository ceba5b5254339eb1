#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orlith_core/cell_budget.h"
#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace orlith_xlsx::ods {

// An OpenDocument spreadsheet's saved values, merges and sheet names; nothing partial on failure.
// Without a cell budget, the one for a file of this size.
orlith_core::Result<read::Imported, IoError> read_ods(std::span<const std::uint8_t> bytes,
                                                     std::optional<orlith_core::CellBudget> budget = std::nullopt);

// Refuses an encrypted package and a manifest that is not one well-formed manifest:manifest.
orlith_core::Result<void, IoError> check_manifest(std::string_view manifest);

}  // namespace orlith_xlsx::ods
