#include "orlith_pages/draw_prims.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "orlith_core/num.h"

namespace orlith_pages {

namespace {

using orlith_chart::Prim;
using orlith_pdf::Point;
using orlith_pdf::Stroke;

constexpr double TWO_PI = 2 * std::numbers::pi;

struct Painter {
    orlith_pdf::Page& page;
    const Placement& at;

    Point place(float x, float y) const { return {x * at.scale + at.x, y * at.scale + at.y}; }
    float width(float w) const { return std::max(MIN_PRIM_WIDTH, w * at.scale); }
    std::optional<Stroke> stroke(const std::optional<orlith_chart::Stroke>& s) const {
        if (!s) return std::nullopt;
        return Stroke{over_white(s->color), width(s->width)};
    }
    std::vector<Point> placed(const std::vector<orlith_chart::Point>& points) const {
        std::vector<Point> out;
        out.reserve(points.size());
        for (const orlith_chart::Point& p : points) out.push_back(place(p.x, p.y));
        return out;
    }

    void operator()(const Prim::Rect& r) const {
        const Point p = place(r.x, r.y);
        const float w = r.w * at.scale, h = r.h * at.scale;
        if (r.fill) page.fill_rect(over_white(*r.fill), p.x, p.y, w, h);
        if (r.stroke) page.rect_stroke(over_white(r.stroke->color), p.x, p.y, w, h, width(r.stroke->width));
    }

    void operator()(const Prim::Polyline& l) const {
        const float dash[] = {3 * at.scale, 2 * at.scale};
        page.polyline(placed(l.points), over_white(l.color),
                      l.dashed ? std::span<const float>(dash) : std::span<const float>(), width(l.width));
    }

    void operator()(const Prim::Polygon& g) const {
        page.polygon(placed(g.points), over_white(g.fill), stroke(g.stroke));
    }

    void operator()(const Prim::Wedge& w) const {
        // The span in double, clamped before converting: a huge span is a full turn.
        const double delta = std::clamp(static_cast<double>(w.end) - w.start, -TWO_PI, TWO_PI);
        // The tolerance keeps a float quarter turn (a hair over π/2) at 18 segments.
        const double steps = std::ceil(std::abs(delta) / (std::numbers::pi / 36) - 1e-4);
        const int n = orlith_core::num::saturating_cast<int>(std::clamp(steps, 2.0, 400.0));
        std::vector<Point> points;
        points.reserve(2 * static_cast<std::size_t>(n) + 2);
        auto arc_point = [&](float radius, int i) {
            const double a = w.start + delta * i / n;
            return place(static_cast<float>(w.cx + radius * std::sin(a)), static_cast<float>(w.cy - radius * std::cos(a)));
        };
        for (int i = 0; i <= n; ++i) points.push_back(arc_point(w.r, i));
        if (w.inner > 0)
            for (int i = n; i >= 0; --i) points.push_back(arc_point(w.inner, i));
        else
            points.push_back(place(w.cx, w.cy));
        page.polygon(points, over_white(w.fill), stroke(w.stroke));
    }

    void operator()(const Prim::Circle& c) const {
        const Point p = place(c.cx, c.cy);
        page.circle(c.fill ? std::optional(over_white(*c.fill)) : std::nullopt, stroke(c.stroke), p.x, p.y,
                    c.r * at.scale);
    }

    void operator()(const Prim::Text& t) const {
        const orlith_pdf::Font font(orlith_pdf::Family::Helvetica, t.bold, false);
        const float size = t.size * at.scale;
        const float w = orlith_pdf::text_width(font, t.text, size);
        const float along = t.halign == 1 ? -w / 2 : t.halign == 2 ? -w : 0;
        const float across = size * (t.valign == 0 ? 0.78f : t.valign == 1 ? 0.35f : -0.21f);
        const float angle = std::isfinite(t.angle) ? t.angle : 0;
        const float c = std::cos(angle), s = std::sin(angle);
        const Point p = place(t.x, t.y);
        page.text_rotated(font, over_white(t.color), t.text, p.x + along * c - across * s, p.y + along * s + across * c,
                          size, angle);
    }
};

}  // namespace

orlith_pdf::Rgb over_white(orlith_chart::Rgba color) noexcept {
    const unsigned a = color.a;
    auto blend = [a](std::uint8_t c) { return static_cast<std::uint8_t>((c * a + 255 * (255 - a)) / 255); };
    return {blend(color.r), blend(color.g), blend(color.b)};
}

void draw_prims(orlith_pdf::Page& page, std::span<const Prim> prims, const Placement& placement) {
    const Painter painter{page, placement};
    for (const Prim& prim : prims) std::visit(painter, static_cast<const Prim::variant&>(prim));
}

}  // namespace orlith_pages
