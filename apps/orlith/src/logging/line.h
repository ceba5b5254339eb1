#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "orlith_core/log.h"

namespace orlith::logging {

// "2026-03-05T09:04:07.012Z INFO  [main] orlith: message" and a line end; one
// trailing line end of the message is dropped, a clock before 1970 reads as 1970.
std::string format_line(std::chrono::system_clock::time_point time, orlith_core::log::Level level,
                        std::string_view thread, std::string_view target, std::string_view message);

}  // namespace orlith::logging
