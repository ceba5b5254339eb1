#include "orlith_ui/grid/mirror.h"

#include <variant>
#include <vector>

namespace orlith_ui::grid {

namespace {

gui::Vec2 flip(gui::Vec2 p, float axis) noexcept { return {axis - p.x, p.y}; }
gui::Rect flip(gui::Rect r, float axis) noexcept { return {{axis - r.max.x, r.min.y}, {axis - r.min.x, r.max.y}}; }
gui::Vec2 moved(gui::Vec2 p, float dx) noexcept { return {p.x + dx, p.y}; }
gui::Rect moved(gui::Rect r, float dx) noexcept { return {moved(r.min, dx), moved(r.max, dx)}; }

// Stand-in until the pane painter's mirror_shape lands: flips the kinds the frame paints.
gui::Shape mirror_shape(gui::Shape shape, float axis) {
    std::visit(
        [&](auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, gui::shape::Rectangle>) {
                s.rect = flip(s.rect, axis);
                std::swap(s.radii.top_left, s.radii.top_right);
                std::swap(s.radii.bottom_left, s.radii.bottom_right);
            } else if constexpr (std::is_same_v<S, gui::shape::Line>) {
                s.from = flip(s.from, axis);
                s.to = flip(s.to, axis);
            } else if constexpr (std::is_same_v<S, gui::shape::Polygon> || std::is_same_v<S, gui::shape::Path>) {
                for (auto& p : s.points) p = flip(p, axis);
            } else if constexpr (std::is_same_v<S, gui::shape::Text>) {
                s.pos = flip(s.pos, axis);
                s.anchor.x = 1 - s.anchor.x;
            }
        },
        shape.kind);
    return shape;
}

// Objects keep their drawing: the whole shape moves across.
gui::Shape translated(gui::Shape shape, float dx) {
    std::visit(
        [&](auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, gui::shape::Rectangle> || std::is_same_v<S, gui::shape::Image>) {
                s.rect = moved(s.rect, dx);
            } else if constexpr (std::is_same_v<S, gui::shape::Line>) {
                s.from = moved(s.from, dx);
                s.to = moved(s.to, dx);
            } else if constexpr (std::is_same_v<S, gui::shape::Quadratic>) {
                for (gui::Vec2* p : {&s.p0, &s.p1, &s.p2}) *p = moved(*p, dx);
            } else if constexpr (std::is_same_v<S, gui::shape::Cubic>) {
                for (gui::Vec2* p : {&s.p0, &s.p1, &s.p2, &s.p3}) *p = moved(*p, dx);
            } else if constexpr (std::is_same_v<S, gui::shape::Polygon> || std::is_same_v<S, gui::shape::Path>) {
                for (auto& p : s.points) p = moved(p, dx);
            } else if constexpr (std::is_same_v<S, gui::shape::Circle>) {
                s.centre = moved(s.centre, dx);
            } else if constexpr (std::is_same_v<S, gui::shape::Mesh>) {
                for (auto& p : s.positions) p = moved(p, dx);
            } else if constexpr (std::is_same_v<S, gui::shape::Text>) {
                s.pos = moved(s.pos, dx);
            }
        },
        shape.kind);
    return shape;
}

}  // namespace

void mirror_painted(gui::Painter& painter, std::size_t first, float axis, std::span<const ObjectRange> objects) {
    const auto shapes = painter.shapes();
    if (first >= shapes.size()) return;
    std::vector<gui::Shape> out;
    out.reserve(shapes.size() - first);
    for (std::size_t i = first; i < shapes.size(); ++i) {
        const ObjectRange* object = nullptr;
        for (const ObjectRange& o : objects)
            if (i >= o.first && i < o.last) object = &o;
        gui::Shape shape = object ? translated(shapes[i], axis - object->width - 2 * object->left)
                                  : mirror_shape(shapes[i], axis);
        shape.clip = flip(shapes[i].clip, axis);
        out.push_back(std::move(shape));
    }
    painter.replace(first, shapes.size(), std::move(out));
}

}  // namespace orlith_ui::grid
