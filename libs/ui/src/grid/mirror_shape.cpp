#include "orlith_ui/grid/mirror_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <utility>

#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::grid {

namespace {

using namespace gui;

struct Flip {
    float axis;

    float x(float v) const noexcept { return axis - v; }
    Vec2 at(Vec2 p) const noexcept { return {axis - p.x, p.y}; }
    // How far a box from left to right moves to sit where its mirror image would.
    float shift(float left, float right) const noexcept { return axis - right - left; }

    void operator()(shape::Rectangle& r) const noexcept {
        float left = r.rect.min.x;
        r.rect.min.x = x(r.rect.max.x);
        r.rect.max.x = x(left);
        std::swap(r.radii.top_left, r.radii.top_right);
        std::swap(r.radii.bottom_left, r.radii.bottom_right);
    }
    void operator()(shape::Line& l) const noexcept {
        l.from = at(l.from);
        l.to = at(l.to);
    }
    void operator()(shape::Quadratic& q) const noexcept {
        q.p0 = at(q.p0);
        q.p1 = at(q.p1);
        q.p2 = at(q.p2);
    }
    void operator()(shape::Cubic& c) const noexcept {
        c.p0 = at(c.p0);
        c.p1 = at(c.p1);
        c.p2 = at(c.p2);
        c.p3 = at(c.p3);
    }
    void operator()(shape::Path& p) const {
        for (Vec2& v : p.points) v = at(v);
        std::ranges::reverse(p.points);
    }
    // A filled path: its triangles keep naming the same corners.
    void operator()(shape::Polygon& p) const {
        if (p.points.empty()) return;
        for (Vec2& v : p.points) v = at(v);
        std::ranges::reverse(p.points);
        auto last = static_cast<std::uint32_t>(p.points.size()) - 1;
        for (std::uint32_t& i : p.triangles)
            if (i <= last) i = last - i;
    }
    void operator()(shape::Circle& c) const noexcept { c.centre = at(c.centre); }
    void operator()(shape::Mesh& m) const noexcept {
        float left = std::numeric_limits<float>::infinity();
        float right = -left;
        for (Vec2 v : m.positions) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
        }
        float dx = shift(left, right);
        if (!std::isfinite(dx)) return;
        for (Vec2& v : m.positions) v.x += dx;
    }
    void operator()(shape::Text& t) const {
        const TextLayout layout(t.font);
        Vec2 size = layout.size(t.text, t.wrap_width);
        float width = t.wrap_width > 0 ? t.wrap_width : size.x;
        // The centre of the block, turned about `pos` as the painter turns it.
        float cx = (0.5f - t.anchor.x) * width;
        float cy = (0.5f - t.anchor.y) * size.y;
        float a = t.rotation * std::numbers::pi_v<float> / 180;
        float centre = t.pos.x + cx * std::cos(a) + cy * std::sin(a);
        float dx = shift(centre, centre);
        if (std::isfinite(dx)) t.pos.x += dx;
    }
    void operator()(shape::Image& i) const noexcept {
        float dx = shift(i.rect.min.x, i.rect.max.x);
        if (!std::isfinite(dx)) return;
        i.rect.min.x += dx;
        i.rect.max.x += dx;
    }
};

}  // namespace

void mirror_shape(Shape& shape, float axis) {
    std::visit(Flip{axis}, shape.kind);
    // The clip goes with the shape, so text stays cut where its cell ends.
    float left = shape.clip.min.x;
    shape.clip.min.x = axis - shape.clip.max.x;
    shape.clip.max.x = axis - left;
}

}  // namespace orlith_ui::grid
