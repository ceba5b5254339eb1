#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::io {

// The most bytes a CSV or tab-separated file may hold: 512 MiB.
inline constexpr std::uint64_t CSV_LIMIT = std::uint64_t{512} << 20;

// The sheet's used range as delimited text (0 is the comma): General numbers in
// their shortest round-trip digits, everything else as the grid shows it. Empty
// past the sheets; fails with the size message past CSV_LIMIT.
orlith_core::Result<std::vector<std::uint8_t>> csv(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                                   std::uint8_t delimiter);

}  // namespace orlith_engine::io
