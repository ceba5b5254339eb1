/*
 * Samples n + 1 evenly spaced points along an arc, both ends included, with angles in radians
 * running clockwise on screen from straight up.
 */
#include "orlith_ui/chartview/wedge.h"

#include <cmath>

namespace orlith_ui::chartview {

std::vector<gui::Vec2> wedge_points(float cx, float cy, float r, float s, float a, float b, std::uint32_t n,
                                    bool reversed) {
    std::vector<gui::Vec2> points;
    points.reserve(std::size_t{n} + 1);
    for (std::uint32_t i = 0; i <= n; ++i) {
        // Reversed visits the same angles from b back to a.
        const std::uint32_t k = reversed ? n - i : i;
        // No steps: the start angle alone, not a division by zero.
        const double t = n == 0 ? a : a + (static_cast<double>(b) - a) * k / n;
        points.push_back({static_cast<float>(cx + std::sin(t) * r * s), static_cast<float>(cy - std::cos(t) * r * s)});
    }
    return points;
}

}  // namespace orlith_ui::chartview
