#pragma once

#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/shared_str.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/xls/budget.h"
#include "orlith_xlsx/xls/records.h"

namespace orlith_xlsx::xls {

inline constexpr std::uint32_t MAX_SHARED_STRINGS = 4'000'000;

// The strings of an SST record, index i being the SST index LABELSST records use. A
// table declaring more strings than it holds keeps those it holds.
orlith_core::Result<std::vector<orlith_core::SharedStr>, IoError> shared_strings(records::Cursor& cursor,
                                                                                 Budget& budget);

}  // namespace orlith_xlsx::xls
