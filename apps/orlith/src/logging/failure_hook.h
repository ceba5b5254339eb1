#pragma once

#include <string_view>

namespace orlith::logging {

// Reports failed threads through the logger (level error, target "orlith"), or
// as "orlith: {}" on standard error when the logger would not take it. A
// fatal signal or an uncaught exception on the main thread writes
// "orlith: internal error: {}" to standard error; the failure then runs its course.
void install_failure_hook();

// The hook itself: `text` is "internal error: {}".
void report_internal_error(std::string_view text);

}  // namespace orlith::logging
