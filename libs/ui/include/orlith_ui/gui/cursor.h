#pragma once

#include <cstdint>

namespace orlith_ui::gui {

// The pointer's shape, chosen anew in every frame.
enum class Cursor : std::uint8_t { Default, Text, Crosshair, PointingHand, ResizeHorizontal, ResizeVertical };

}  // namespace orlith_ui::gui
