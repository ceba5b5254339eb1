#pragma once

#include <cstdint>

namespace orlith_ui::gui {

// The pointer's shape, chosen anew in every frame.
enum class Cursor : std::uint8_t {
    Default,
    Text,
    Crosshair,
    PointingHand,
    ResizeHorizontal,
    ResizeVertical,
    Cell,  // over the grid's cells
    Move,
    ResizeDiagonal,  // north-west to south-east
};

}  // namespace orlith_ui::gui
