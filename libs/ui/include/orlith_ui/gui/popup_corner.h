#pragma once

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::gui {

// The top-left corner that keeps a pop-up of `size` inside `bounds` (the window).
// It goes at `wanted` when it fits. One that would pass the left edge opens from
// the left edge of `anchor`, what it hangs from (a button, a cell, or the point
// clicked); one that would pass the right edge moves left to end there. One that
// would pass the bottom goes above the anchor, as far above as it was meant to be
// below, or, when there is no room above either, moves up to end at the bottom.
// A pop-up larger than `bounds` keeps their top or left edge.
Vec2 popup_corner(Vec2 wanted, Rect anchor, Vec2 size, Rect bounds) noexcept;

}  // namespace orlith_ui::gui
