#pragma once

namespace orlith_ui::gui {

// A screen point or size in points.
struct Vec2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vec2&) const = default;
};

// A screen rectangle from its top-left to its bottom-right corner.
struct Rect {
    Vec2 min;
    Vec2 max;
    float width() const noexcept { return max.x - min.x; }
    float height() const noexcept { return max.y - min.y; }
    bool operator==(const Rect&) const = default;
};

}  // namespace orlith_ui::gui
