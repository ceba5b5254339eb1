#pragma once

#include <cstdint>

namespace orlith_ui::grid {

// The zoom stop one wheel step from `current` percent: at least 5 % away, but 100 % is never skipped.
std::uint16_t wheel_zoom_step(std::uint16_t current, bool zoom_in) noexcept;

}  // namespace orlith_ui::grid
