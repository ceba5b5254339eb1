#pragma once

#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/shared_str.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xlsb/budget.h"
#include "orlith_xlsx/xlsb/records.h"

namespace orlith_xlsx::xlsb {

inline constexpr std::uint32_t MAX_SHARED_STRINGS = 1'000'000;

// The texts of the shared-strings part, in order; charged to the budget's text.
orlith_core::Result<std::vector<orlith_core::SharedStr>, IoError> shared_strings(Span part, Budget& budget,
                                                                                 ReadReport& report);

}  // namespace orlith_xlsx::xlsb
