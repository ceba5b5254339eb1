/*
 * Cuts a polygon into triangles by clipping ears, and writes them as index triples into the
 * points. The ring holds the indices of the corners still left; each round emits one triangle and
 * drops one corner, so n points give n - 2 triangles. Fewer than three points leave the output
 * empty.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "orlith_ui/gui/painter.h"

namespace orlith_ui::gui {

namespace {

// Positive for a counterclockwise turn with y upwards: (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) noexcept { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float signed_area(std::span<const Vec2> p) noexcept {
    float twice = 0;
    // `j` trails `i` and starts at the last point, so the closing edge counts too.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) twice += p[j].x * p[i].y - p[i].x * p[j].y;
    return twice / 2;
}

// Needs a, b, c counterclockwise. Edges count as inside, so an ear that another corner touches is
// refused.
bool inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) noexcept {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

void triangulate(std::span<const Vec2> points, std::vector<std::uint32_t>& out) {
    out.clear();
    if (points.size() < 3) return;
    out.reserve(3 * (points.size() - 2));
    // The remaining polygon, turned counterclockwise so that ears have positive turns;
    // a small one stays on the stack.
    std::array<std::uint32_t, 32> small;
    std::vector<std::uint32_t> large(points.size() > small.size() ? points.size() : 0);
    std::span<std::uint32_t> ring = large.empty() ? std::span(small).first(points.size()) : std::span(large);
    std::iota(ring.begin(), ring.end(), 0u);
    if (signed_area(points) < 0) std::reverse(ring.begin(), ring.end());
    while (ring.size() > 3) {
        std::size_t n = ring.size();
        std::size_t ear = n;
        for (std::size_t i = 0; i < n && ear == n; ++i) {
            Vec2 a = points[ring[(i + n - 1) % n]], b = points[ring[i]], c = points[ring[(i + 1) % n]];
            // A reflex or straight corner can't be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                empty = !inside(points[ring[k]], a, b, c);
            }
            if (empty) ear = i;
        }
        // A self-intersecting or degenerate rest has no ear; cut anyway so the loop ends.
        if (ear == n) ear = 0;
        out.insert(out.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        // Closes the gap over the clipped corner; copying forwards is fine here because the target
        // lies before the source.
        std::copy(ring.begin() + static_cast<std::ptrdiff_t>(ear) + 1, ring.end(),
                  ring.begin() + static_cast<std::ptrdiff_t>(ear));
        ring = ring.first(n - 1);
    }
    out.insert(out.end(), ring.begin(), ring.end());
}

}  // namespace orlith_ui::gui
