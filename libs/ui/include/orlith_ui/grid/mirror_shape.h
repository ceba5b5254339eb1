#pragma once

#include "orlith_ui/gui/shapes.h"

namespace orlith_ui::grid {

// Flips a painted shape about the vertical line x = axis / 2, so every x
// becomes axis − x. Text, meshes and pictures move by their bounding box
// instead, so they stay readable.
void mirror_shape(gui::Shape& shape, float axis);

}  // namespace orlith_ui::grid
