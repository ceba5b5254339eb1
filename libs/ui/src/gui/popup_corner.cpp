#include "orlith_ui/gui/popup_corner.h"

#include <algorithm>

namespace orlith_ui::gui {

Vec2 popup_corner(Vec2 wanted, Rect anchor, Vec2 size, Rect bounds) noexcept {
    float x = wanted.x < bounds.min.x ? anchor.min.x : wanted.x;
    x = std::max(std::min(x, bounds.max.x - size.x), bounds.min.x);
    float y = wanted.y;
    if (y + size.y > bounds.max.y) {
        const float above = anchor.min.y - (wanted.y - anchor.max.y) - size.y;
        y = above >= bounds.min.y ? above : bounds.max.y - size.y;
    }
    return {x, std::max(y, bounds.min.y)};
}

}  // namespace orlith_ui::gui
