#pragma once

namespace orlith_ui {

// Wall-clock milliseconds since 1970; 0 for a clock set before it.
double now_ms() noexcept;

}  // namespace orlith_ui
