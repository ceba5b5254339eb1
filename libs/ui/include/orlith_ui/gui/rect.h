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

// The part of `a` inside `b`; when they do not meet, an empty rectangle at the
// corner where they would.
constexpr Rect intersect(Rect a, Rect b) noexcept {
    const auto larger = [](float p, float q) { return p < q ? q : p; };
    const auto smaller = [](float p, float q) { return q < p ? q : p; };
    const Vec2 min{larger(a.min.x, b.min.x), larger(a.min.y, b.min.y)};
    return {min, {larger(smaller(a.max.x, b.max.x), min.x), larger(smaller(a.max.y, b.max.y), min.y)}};
}

// Whether `a` and `b` share some area; sharing an edge is not enough.
constexpr bool overlap(Rect a, Rect b) noexcept {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Whether `a` and `b` meet, edges included.
constexpr bool touch(Rect a, Rect b) noexcept {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Whether `p` lies in `r`, edges included.
constexpr bool touch(Rect r, Vec2 p) noexcept {
    return r.min.x <= p.x && p.x <= r.max.x && r.min.y <= p.y && p.y <= r.max.y;
}

// `r` moved out by `by` on every side.
constexpr Rect grown(Rect r, float by) noexcept { return {{r.min.x - by, r.min.y - by}, {r.max.x + by, r.max.y + by}}; }

}  // namespace orlith_ui::gui
