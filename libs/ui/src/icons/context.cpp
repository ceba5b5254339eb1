/*
 * Turns drawing calls in units of the 16-unit icon grid into painter calls in points. A context is
 * built for one icon with its origin, scale and colour, and its methods place their coordinates
 * through at() before handing them to the painter. Positions, radii and font sizes follow the
 * scale in full, while the widths of line and stroke follow a growth factor held between 1 and 2.
 * Shapes appear in call order, so the drawing functions must paint backgrounds first.
 */
#include <algorithm>
#include <vector>

#include "icons/drawing.h"
#include "orlith_core/num.h"

namespace orlith_ui::icons {

namespace {

// A channel of 255 becomes 255 × 0.45 + 0.5 = 115.25 and comes out as 115.
std::uint8_t fade(std::uint8_t channel) noexcept {
    return orlith_core::num::saturating_cast<std::uint8_t>(std::clamp(channel * 0.45 + 0.5, 0.0, 255.0));
}

constexpr float STROKE_WIDTH = 1.15f;
constexpr float CORNER_RADIUS = 1;  // points
constexpr float OUTLINE_WIDTH = 1;  // points

}  // namespace

gui::Rgba faded(gui::Rgba main) noexcept { return {fade(main.r), fade(main.g), fade(main.b), fade(main.a)}; }

// A 12-point icon has s 0.75 and growth 1, a 40-point one s 2.5 and growth 2. The function needs
// its icons:: prefix because the member faded hides it here.
G::G(gui::Painter& painter, gui::Vec2 origin, float s, gui::Rgba main_color) noexcept
    : main(main_color), faded(icons::faded(main_color)), painter_(painter), origin_(origin), s_(s),
      growth_(std::clamp(s, 1.0f, 2.0f)) {}

// Fewer than two points draw nothing, two take the painter's plain line, and more become an open
// path.
void G::polyline(std::initializer_list<P> points, gui::Rgba color, float width_points) const {
    if (points.size() < 2) return;
    if (points.size() == 2) {
        painter_.line(at(points.begin()[0]), at(points.begin()[1]), color, width_points);
        return;
    }
    // The points are appended, so this relies on the spare vector arriving empty.
    std::vector<P> placed = painter_.spare_points();
    placed.reserve(points.size());
    for (P p : points) placed.push_back(at(p));
    painter_.path(std::move(placed), false, color, width_points);
}

void G::line(std::initializer_list<P> points, gui::Rgba color, float width) const {
    polyline(points, color, width * growth_);
}

void G::stroke(std::initializer_list<P> points, gui::Rgba color) const {
    polyline(points, color, STROKE_WIDTH * growth_);
}

void G::poly(std::span<const P> points, gui::Rgba color) const {
    std::vector<P> placed = painter_.spare_points();
    placed.reserve(points.size());
    for (P p : points) placed.push_back(at(p));
    painter_.polygon(std::move(placed), color);
}

void G::rect(std::optional<gui::Rgba> fill, std::optional<gui::Rgba> outline, float x, float y, float w,
             float h) const {
    const gui::Rect r{at({x, y}), at({x + w, y + h})};
    constexpr gui::Corners ROUND{CORNER_RADIUS, CORNER_RADIUS, CORNER_RADIUS, CORNER_RADIUS};
    // The fill reaches the full rectangle and comes first, so the outline lies on top of its rim.
    if (fill) painter_.rect(r, fill, std::nullopt, 1, ROUND);
    if (outline) {
        // Half the width in from the edge, with the corners kept concentric.
        constexpr float in = OUTLINE_WIDTH / 2;
        // This is the radius of the outline's centre line: 1 − 0.5 = 0.5, which puts its outer
        // edge back at radius 1.
        constexpr float radius = CORNER_RADIUS - in;
        painter_.rect({{r.min.x + in, r.min.y + in}, {r.max.x - in, r.max.y - in}}, std::nullopt, outline,
                      OUTLINE_WIDTH, {radius, radius, radius, radius});
    }
}

void G::text(std::string_view text, gui::Rgba color, bool bold, bool italic, float x, float y, float size) const {
    // Bold wins when both flags are set, as no family here combines them.
    const char* family = bold ? "cell-bold" : italic ? "cell-italic" : "cell";
    painter_.text({.pos = at({x, y}),
                   .text = painter_.copy_text(text),
                   .font = {family, size * s_},
                   .color = color,
                   .anchor = {0.5f, 0.5f}});
}

void G::disc(P centre, float radius, gui::Rgba color) const { painter_.circle(at(centre), radius * s_, color); }

void G::ring(P centre, float radius, gui::Rgba color, float width_points) const {
    // Moves the centre line inwards so that the outer edge stays at radius × s: radius 4 at s 2
    // with width 1 gives 7.5, and the edge lies at 8.
    painter_.ring(at(centre), radius * s_ - width_points / 2, color, width_points);
}

// The width goes through as given, without the growth factor that line applies.
void G::curve(P p0, P p1, P p2, P p3, gui::Rgba color, float width_points) const {
    painter_.cubic(at(p0), at(p1), at(p2), at(p3), color, width_points);
}

}  // namespace orlith_ui::icons
