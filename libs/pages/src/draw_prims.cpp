/*
 * Paints a list of chart primitives onto a PDF page in list order, so later ones cover earlier
 * ones. draw_prims makes one Painter from the page and the placement, and std::visit picks the
 * overload for each primitive's type. Points are scaled and then shifted, while lengths are only
 * scaled. rgb_of drops the alpha, so each overload hands it to with_opacity separately.
 */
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
    // The minimum applies after scaling, so a thin line in a much reduced chart doesn't fade away.
    float width(float w) const { return std::max(MIN_PRIM_WIDTH, w * at.scale); }
    std::optional<Stroke> stroke(const std::optional<orlith_chart::Stroke>& s) const {
        if (!s) return std::nullopt;
        return Stroke{rgb_of(s->color), width(s->width)};
    }
    // Runs the drawing under the fill's and the stroke's opacity when either is translucent.
    template <typename Draw>
    void with_opacity(std::uint8_t fill, std::uint8_t stroke, Draw draw) const {
        if (fill == 255 && stroke == 255) {
            draw();
            return;
        }
        // Saving and restoring confines the opacity to this drawing; otherwise the next opaque
        // primitive, which sets none, would inherit it.
        page.save();
        page.set_opacity({fill, stroke});
        draw();
        page.restore();
    }
    // A missing stroke counts as opaque, so it doesn't by itself cause a save and restore.
    static std::uint8_t alpha_of(const std::optional<orlith_chart::Stroke>& s) noexcept { return s ? s->color.a : 255; }
    std::vector<Point> placed(const std::vector<orlith_chart::Point>& points) const {
        std::vector<Point> out;
        out.reserve(points.size());
        for (const orlith_chart::Point& p : points) out.push_back(place(p.x, p.y));
        return out;
    }

    void operator()(const Prim::Rect& r) const {
        const Point p = place(r.x, r.y);
        const float w = r.w * at.scale, h = r.h * at.scale;
        // Fill and stroke are separate page calls, each under its own alpha, with the stroke
        // painted over the fill.
        if (r.fill) with_opacity(r.fill->a, 255, [&] { page.fill_rect(rgb_of(*r.fill), p.x, p.y, w, h); });
        if (r.stroke) {
            with_opacity(255, r.stroke->color.a, [&] {
                page.rect_stroke(rgb_of(r.stroke->color), p.x, p.y, w, h, width(r.stroke->width));
            });
        }
    }

    void operator()(const Prim::Polyline& l) const {
        // The dash lengths follow the placement's scale: 6 and 4 at scale 2.
        const float dash[] = {3 * at.scale, 2 * at.scale};
        with_opacity(255, l.color.a, [&] {
            page.polyline(placed(l.points), rgb_of(l.color),
                          l.dashed ? std::span<const float>(dash) : std::span<const float>(), width(l.width));
        });
    }

    void operator()(const Prim::Polygon& g) const {
        with_opacity(g.fill.a, alpha_of(g.stroke),
                     [&] { page.polygon(placed(g.points), rgb_of(g.fill), stroke(g.stroke)); });
    }

    // Approximates the arc with straight segments of about five degrees. Angle 0 points up and
    // grows clockwise, since x uses the sine and y subtracts the cosine.
    void operator()(const Prim::Wedge& w) const {
        // The span in double, clamped before converting: a huge span is a full turn.
        const double delta = std::clamp(static_cast<double>(w.end) - w.start, -TWO_PI, TWO_PI);
        // The tolerance keeps a float quarter turn (a hair over π/2) at 18 segments.
        const double steps = std::ceil(std::abs(delta) / (std::numbers::pi / 36) - 1e-4);
        // A full turn needs 72 steps. The minimum of 2 also keeps arc_point from dividing by zero
        // when the span is empty.
        const int n = orlith_core::num::saturating_cast<int>(std::clamp(steps, 2.0, 400.0));
        std::vector<Point> points;
        // Room for the larger case, a ring with n + 1 points on both arcs; a pie slice needs n +
        // 2.
        points.reserve(2 * static_cast<std::size_t>(n) + 2);
        auto arc_point = [&](float radius, int i) {
            const double a = w.start + delta * i / n;
            return place(static_cast<float>(w.cx + radius * std::sin(a)), static_cast<float>(w.cy - radius * std::cos(a)));
        };
        // The outer arc runs forwards and the inner one backwards, so the ring piece is one
        // outline that doesn't cross itself. Without an inner radius the centre closes the slice.
        for (int i = 0; i <= n; ++i) points.push_back(arc_point(w.r, i));
        if (w.inner > 0)
            for (int i = n; i >= 0; --i) points.push_back(arc_point(w.inner, i));
        else
            points.push_back(place(w.cx, w.cy));
        with_opacity(w.fill.a, alpha_of(w.stroke), [&] { page.polygon(points, rgb_of(w.fill), stroke(w.stroke)); });
    }

    void operator()(const Prim::Circle& c) const {
        const Point p = place(c.cx, c.cy);
        with_opacity(c.fill ? c.fill->a : 255, alpha_of(c.stroke), [&] {
            page.circle(c.fill ? std::optional(rgb_of(*c.fill)) : std::nullopt, stroke(c.stroke), p.x, p.y,
                        c.r * at.scale);
        });
    }

    void operator()(const Prim::Text& t) const {
        const orlith_pdf::Font font(orlith_pdf::Family::Helvetica, t.bold, false);
        const float size = t.size * at.scale;
        const float w = orlith_pdf::text_width(font, t.text, size);
        const float along = t.halign == 1 ? -w / 2 : t.halign == 2 ? -w : 0;
        // Distance from the anchor down to the baseline: at size 10 it is 7.8 for top, 3.5 for
        // middle and -2.1 otherwise, which lifts the baseline above the anchor.
        const float across = size * (t.valign == 0 ? 0.78f : t.valign == 1 ? 0.35f : -0.21f);
        const float angle = std::isfinite(t.angle) ? t.angle : 0;
        const float c = std::cos(angle), s = std::sin(angle);
        const Point p = place(t.x, t.y);
        with_opacity(t.color.a, t.color.a, [&] {
            // The alignment offset is turned with the text, so the anchor stays the pivot. At a
            // quarter turn (along, across) becomes (-across, along).
            page.text_rotated(font, rgb_of(t.color), t.text, p.x + along * c - across * s,
                              p.y + along * s + across * c, size, angle);
        });
    }
};

}  // namespace

orlith_pdf::Rgb rgb_of(orlith_chart::Rgba color) noexcept { return {color.r, color.g, color.b}; }

void draw_prims(orlith_pdf::Page& page, std::span<const Prim> prims, const Placement& placement) {
    const Painter painter{page, placement};
    // The cast passes visit the variant itself; a new primitive type won't compile until Painter
    // can be called with it.
    for (const Prim& prim : prims) std::visit(painter, static_cast<const Prim::variant&>(prim));
}

}  // namespace orlith_pages
