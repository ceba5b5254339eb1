#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "orlith_ui/widgets/messages.h"

namespace orlith_ui::controller {

// Calculation stopped with `cells` left, which F9 or the next edit calculates.
Notice stopped_calculation_notice(std::uint64_t cells);
// The workbook's macros are kept but not run.
Notice kept_macros_notice();
// An opened file's import warnings: the one there is, or their count and the first.
Notice import_notice(std::span<const std::string* const> warnings);
// Another program listens on the control channel's port, so agents reach it instead.
Notice control_port_taken_notice(std::uint16_t port);

}  // namespace orlith_ui::controller
