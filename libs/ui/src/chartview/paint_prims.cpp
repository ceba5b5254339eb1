/*
 * Turns chart primitives into painter calls. paint_prims fixes one Frame from the origin and
 * scale, then visits the primitives in list order, and overload resolution picks the paint
 * function for each variant alternative. Those functions map chart coordinates through the Frame
 * and pass their colours through premultiplied. ScreenMeasure measures text with the family and
 * size scaling the text overload uses, then divides the scale out again, so its widths are in
 * chart units.
 */
#include "orlith_ui/chartview/paint_prims.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "orlith_ui/chartview/wedge.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::chartview {

namespace {

using orlith_chart::Prim;

constexpr float DASH = 4;
constexpr float DASH_GAP = 3;
// Radians of arc per mesh segment: a full turn gives ceil(6.283 / 0.05) = 126 segments.
constexpr double WEDGE_STEP = 0.05;
constexpr std::uint32_t WEDGE_MAX = 400;

struct Frame {
    gui::Vec2 origin;
    float s;

    gui::Vec2 at(float x, float y) const noexcept { return {origin.x + x * s, origin.y + y * s}; }
    gui::Vec2 at(orlith_chart::Point p) const noexcept { return at(p.x, p.y); }
    // The scale is floored at 0.5 for line widths alone, so a 2-wide line at scale 0.25 is drawn 1
    // wide instead of 0.5.
    float width(float w) const noexcept { return w * std::max(s, 0.5f); }
};

const char* family(bool bold) noexcept { return bold ? "ui-bold" : "ui"; }

std::vector<gui::Vec2> screen_points(const Frame& f, const std::vector<orlith_chart::Point>& points) {
    std::vector<gui::Vec2> out;
    out.reserve(points.size());
    for (const auto& p : points) out.push_back(f.at(p));
    return out;
}

// Collinear turns (|cross| ≤ 0.001) say nothing about the direction.
bool convex(const std::vector<gui::Vec2>& p) {
    const std::size_t n = p.size();
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const gui::Vec2 prev = p[(i + n - 1) % n], here = p[i], next = p[(i + 1) % n];
        const double cross = (static_cast<double>(next.x) - here.x) * (static_cast<double>(here.y) - prev.y) -
                             (static_cast<double>(next.y) - here.y) * (static_cast<double>(here.x) - prev.x);
        // Written as a negated test so that a NaN cross product is skipped as well.
        if (!(std::abs(cross) > 0.001)) continue;
        const int s = cross > 0 ? 1 : -1;
        // The first real turn sets the direction and one opposite turn makes the outline concave.
        // An outline without a real turn counts as convex.
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// A concave polygon from the renderer is a band: the first half runs along one edge and the
// second half back along the other, so quads across the band cover it.
gui::shape::Mesh band_mesh(std::vector<gui::Vec2> points, gui::Rgba color) {
    gui::shape::Mesh mesh;
    const std::size_t n = points.size();
    mesh.colors.assign(n, color);
    // With n = 6 the edges are 0,1,2 and 5,4,3: l = 1 joins 0,1,4,5 and l = 2 joins 1,2,3,4, each
    // quad as two triangles.
    for (std::uint32_t l = 1; l + 1 <= n / 2; ++l) {
        const auto a = l - 1, b = l, c = static_cast<std::uint32_t>(n - 1 - l), d = static_cast<std::uint32_t>(n - l);
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
    mesh.positions = std::move(points);
    return mesh;
}

std::uint32_t wedge_segments(double delta) noexcept {
    const double steps = std::ceil(std::abs(delta) / WEDGE_STEP);
    // A zero, tiny or non-finite sweep still gets two segments, so the mesh is never empty.
    if (!std::isfinite(steps) || steps < 3) return 2;
    // The cap is applied before the cast, because converting a double beyond the integer's range
    // is undefined.
    return static_cast<std::uint32_t>(std::min(steps, static_cast<double>(WEDGE_MAX)));
}

void paint(gui::Painter& painter, const Frame& f, const Prim::Rect& r) {
    const gui::Vec2 min = f.at(r.x, r.y);
    const gui::Rect box{min, {min.x + r.w * f.s, min.y + r.h * f.s}};
    const double rounded = std::round(static_cast<double>(r.radius) * f.s);
    // NaN or infinity becomes a square corner, since clamp would let NaN through. Radius 3 at
    // scale 1.25 gives 3.75, rounded to 4.
    const float radius = std::isfinite(rounded) ? static_cast<float>(std::clamp(rounded, 0.0, 255.0)) : 0.0f;
    const gui::Corners corners{radius, radius, radius, radius};
    if (r.fill) painter.rect(box, premultiplied(*r.fill), std::nullopt, 1, corners);
    if (!r.stroke) return;
    // Inside the edge: the stroke's centre line lies half its width in.
    const float w = f.width(r.stroke->width), half = w / 2;
    const gui::Rect inner{{box.min.x + half, box.min.y + half}, {box.max.x - half, box.max.y - half}};
    painter.rect(inner, std::nullopt, premultiplied(r.stroke->color), w, corners);
}

void paint(gui::Painter& painter, const Frame& f, const Prim::Polyline& l) {
    if (l.points.size() < 2) return;
    std::optional<gui::Dash> dash;
    // The pattern follows the zoom: at scale 2 dashes are 8 long with gaps of 6.
    if (l.dashed) dash = gui::Dash{DASH * f.s, DASH_GAP * f.s, 0};
    painter.path(screen_points(f, l.points), false, premultiplied(l.color), f.width(l.width), dash);
}

void paint(gui::Painter& painter, const Frame& f, const Prim::Polygon& p) {
    if (p.points.size() < 3) return;
    auto points = screen_points(f, p.points);
    std::vector<gui::Vec2> outline;
    // Copied now because the fill below moves points away.
    if (p.stroke) outline = points;
    const gui::Rgba fill = premultiplied(p.fill);
    if (convex(points)) painter.polygon(std::move(points), fill);
    else painter.mesh(band_mesh(std::move(points), fill));
    if (p.stroke) painter.path(std::move(outline), true, premultiplied(p.stroke->color), f.width(p.stroke->width));
}

void paint(gui::Painter& painter, const Frame& f, const Prim::Wedge& w) {
    // One segment count serves both arcs, so outer[i] and inner[i] lie at the same angle.
    const std::uint32_t n = wedge_segments(static_cast<double>(w.end) - w.start);
    const gui::Vec2 centre = f.at(w.cx, w.cy);
    const auto outer = wedge_points(centre.x, centre.y, w.r, f.s, w.start, w.end, n);
    const bool ring = w.inner > 0;
    const auto inner = ring ? wedge_points(centre.x, centre.y, w.inner, f.s, w.start, w.end, n)
                            : std::vector<gui::Vec2>(outer.size(), centre);
    gui::shape::Mesh mesh;
    mesh.positions.reserve(2 * outer.size());
    // Outer points land on even indices and inner ones on odd, the layout the index loop below
    // depends on.
    for (std::size_t i = 0; i < outer.size(); ++i) {
        mesh.positions.push_back(outer[i]);
        mesh.positions.push_back(inner[i]);
    }
    mesh.colors.assign(mesh.positions.size(), premultiplied(w.fill));
    // n segments use n + 1 pairs, so the last index is 2n + 1, the final position.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t o = 2 * i, in = o + 1, o2 = o + 2, in2 = o + 3;
        mesh.indices.insert(mesh.indices.end(), {o, in, o2, in, o2, in2});
    }
    painter.mesh(std::move(mesh));
    if (!w.stroke) return;
    std::vector<gui::Vec2> outline = outer;
    if (ring) {
        // The inner arc runs backwards so that the closed outline goes out along one arc and home
        // along the other without crossing itself.
        const auto back = wedge_points(centre.x, centre.y, w.inner, f.s, w.start, w.end, n, true);
        outline.insert(outline.end(), back.begin(), back.end());
    } else {
        outline.push_back(centre);
    }
    painter.path(std::move(outline), true, premultiplied(w.stroke->color), f.width(w.stroke->width));
}

void paint(gui::Painter& painter, const Frame& f, const Prim::Circle& c) {
    const gui::Vec2 centre = f.at(c.cx, c.cy);
    const float r = c.r * f.s;
    if (c.fill) painter.circle(centre, r, premultiplied(*c.fill));
    if (c.stroke) painter.ring(centre, r, premultiplied(c.stroke->color), f.width(c.stroke->width));
}

// The painter turns text about `pos` counterclockwise in degrees, with `anchor` naming the
// point of the block at `pos`: the anchor point itself, turned clockwise by the angle.
void paint(gui::Painter& painter, const Frame& f, const Prim::Text& t) {
    gui::shape::Text text;
    text.pos = f.at(t.x, t.y);
    text.text = t.text;
    text.font = {family(t.bold), t.size * f.s};
    text.color = premultiplied(t.color);
    // 0, 1 and 2 become 0, 0.5 and 1 of the block's size; larger values count as 2.
    text.anchor = {0.5f * std::min<std::uint8_t>(t.halign, 2), 0.5f * std::min<std::uint8_t>(t.valign, 2)};
    // Radians clockwise become degrees counterclockwise, so pi/2 gives -90. The zero case avoids a
    // negative zero.
    text.rotation = t.angle == 0 ? 0.0f : -t.angle * 180.0f / std::numbers::pi_v<float>;
    painter.text(std::move(text));
}

}  // namespace

gui::Rgba premultiplied(orlith_chart::Rgba c) noexcept {
    if (c.a == 255) return {c.r, c.g, c.b, 255};
    // Adding 127 rounds to nearest: 10 at alpha 127 gives 1397 / 255 = 5, where plain truncation
    // would give 4.
    const auto scale = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
    return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

void paint_prims(gui::Painter& painter, std::span<const orlith_chart::Prim> prims, gui::Vec2 origin, float s) {
    const Frame f{origin, s};
    for (const Prim& prim : prims) std::visit([&](const auto& p) { paint(painter, f, p); }, prim);
}

float ScreenMeasure::text_width(std::string_view text, bool bold, float size) const {
    const gui::TextLayout layout({family(bold), size * s_});
    // The floor keeps the division defined at scale zero.
    return layout.line_width(text) / std::max(s_, 0.01f);
}

}  // namespace orlith_ui::chartview
