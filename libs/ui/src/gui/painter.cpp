#include "orlith_ui/gui/painter.h"

#include <algorithm>
#include <cmath>

namespace orlith_ui::gui {

void Painter::rect(Rect r, std::optional<Rgba> fill, std::optional<Rgba> outline, float width, Corners radii) {
    add(shape::Rectangle{r, fill, outline, width, radii});
}

void Painter::line(Vec2 from, Vec2 to, Rgba color, float width) { add(shape::Line{from, to, color, width}); }

void Painter::quadratic(Vec2 p0, Vec2 p1, Vec2 p2, Rgba color, float width) {
    add(shape::Quadratic{p0, p1, p2, color, width});
}

void Painter::cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Rgba color, float width) {
    add(shape::Cubic{p0, p1, p2, p3, color, width});
}

void Painter::path(std::vector<Vec2> points, bool closed, Rgba color, float width, std::optional<Dash> dash) {
    if (!dash || !(dash->dash > 0) || !(dash->gap > 0) || !std::isfinite(dash->offset)) {
        add(shape::Path{std::move(points), closed, color, width});
        return;
    }
    for (auto& run : dash_runs(points, closed, *dash)) add(shape::Path{std::move(run), false, color, width});
}

void Painter::polygon(std::vector<Vec2> points, Rgba color) {
    std::vector<std::uint32_t> triangles = indices_.take();
    triangulate(points, triangles);
    add(shape::Polygon{std::move(points), std::move(triangles), color});
}

void Painter::circle(Vec2 centre, float radius, Rgba color) { add(shape::Circle{centre, radius, color, std::nullopt}); }

void Painter::ring(Vec2 centre, float radius, Rgba color, float width) {
    add(shape::Circle{centre, radius, color, width});
}

void Painter::mesh(shape::Mesh mesh) { add(std::move(mesh)); }

void Painter::text(shape::Text text) { add(std::move(text)); }

void Painter::image(shape::Image image) { add(image); }

void Painter::restart(Rect clip) {
    texts_.begin_giving();
    points_.begin_giving();
    indices_.begin_giving();
    for (Shape& s : shapes_) {
        if (auto* text = std::get_if<shape::Text>(&s.kind)) {
            texts_.give(std::move(text->text));
        } else if (auto* path = std::get_if<shape::Path>(&s.kind)) {
            points_.give(std::move(path->points));
        } else if (auto* polygon = std::get_if<shape::Polygon>(&s.kind)) {
            points_.give(std::move(polygon->points));
            indices_.give(std::move(polygon->triangles));
        }
    }
    texts_.end_giving();
    points_.end_giving();
    indices_.end_giving();
    shapes_.clear();
    clip_ = clip;
}

std::string Painter::copy_text(std::string_view text) {
    // A short text fits in the string itself and leaves the buffers to the long ones in their order.
    if (text.size() <= std::string().capacity()) return std::string(text);
    std::string copy = texts_.take();
    copy.assign(text);
    return copy;
}

void Painter::replace(std::size_t first, std::size_t last, std::vector<Shape> with) {
    last = std::min(last, shapes_.size());
    first = std::min(first, last);
    auto at = shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(first),
                            shapes_.begin() + static_cast<std::ptrdiff_t>(last));
    shapes_.insert(at, std::make_move_iterator(with.begin()), std::make_move_iterator(with.end()));
}

}  // namespace orlith_ui::gui
