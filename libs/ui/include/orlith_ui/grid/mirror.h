#pragma once

#include <cstddef>
#include <span>

#include "orlith_ui/gui/painter.h"

namespace orlith_ui::grid {

// The shapes one painted object occupies, [first, last), and where it lies across.
struct ObjectRange {
    std::size_t first = 0;
    std::size_t last = 0;
    float left = 0;
    float width = 0;
};

// Mirrors the shapes from `first` on about the vertical line x = axis ÷ 2: clips and
// drawings flip, while objects keep their drawing and only move.
void mirror_painted(gui::Painter& painter, std::size_t first, float axis, std::span<const ObjectRange> objects);

}  // namespace orlith_ui::grid
