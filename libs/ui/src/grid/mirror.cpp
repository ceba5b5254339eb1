#include "orlith_ui/grid/mirror.h"

#include "orlith_ui/grid/mirror_shape.h"

#include <variant>
#include <vector>

namespace orlith_ui::grid {

namespace {

gui::Rect flip(gui::Rect r, float axis) noexcept { return {{axis - r.max.x, r.min.y}, {axis - r.min.x, r.max.y}}; }
gui::Vec2 moved(gui::Vec2 p, float dx) noexcept { return {p.x + dx, p.y}; }
gui::Rect moved(gui::Rect r, float dx) noexcept { return {moved(r.min, dx), moved(r.max, dx)}; }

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
        gui::Shape shape = shapes[i];
        if (object) {
            shape = translated(std::move(shape), axis - object->width - 2 * object->left);
            shape.clip = flip(shape.clip, axis);
        } else {
            mirror_shape(shape, axis);
        }
        out.push_back(std::move(shape));
    }
    painter.replace(first, shapes.size(), std::move(out));
}

}  // namespace orlith_ui::grid
