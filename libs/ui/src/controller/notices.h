#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "orlith_ui/widgets/messages.h"

namespace orlith_ui::controller {

// Calculation stopped with `cells` left; the workbook now calculates manually.
Notice stopped_calculation_notice(std::uint64_t cells);
// The workbook's macros are kept but not run.
Notice kept_macros_notice();
// An opened file's import warnings: the one there is, or their count and the first.
Notice import_notice(std::span<const std::string* const> warnings);

}  // namespace orlith_ui::controller
