#pragma once

#include <span>
#include <string>

#include "orlith_core/result.h"
#include "orlith_core/shared_str.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xlsb/budget.h"
#include "orlith_xlsx/xlsb/records.h"

namespace orlith_xlsx::xlsb {

inline constexpr std::size_t MAX_MERGES = 100'000;

inline constexpr std::string_view BAD_MERGE_WARNING = "Invalid XLSB merged ranges were skipped.";

// A worksheet part's values and merged ranges as a sheet named `name`. Cells must come
// in row-major order; each non-empty one is charged to the budget.
orlith_core::Result<orlith_model::sheet::Sheet, IoError> worksheet(Span part, std::string name,
                                                                   std::span<const orlith_core::SharedStr> shared,
                                                                   Budget& budget, ReadReport& report);

}  // namespace orlith_xlsx::xlsb
