/*
 * Cuts a polyline into the drawn pieces of a dash pattern. The phase carries on across corners, so
 * one dash can bend round them.
 */
#include <cmath>
#include <utility>

#include "orlith_ui/gui/painter.h"

namespace orlith_ui::gui {

namespace {

// A huge path with a fine pattern would otherwise make unbounded work.
constexpr std::size_t MAX_RUNS = 100000;

}  // namespace

std::vector<std::vector<Vec2>> dash_runs(std::span<const Vec2> points, bool closed, Dash dash) {
    std::vector<std::vector<Vec2>> runs;
    if (points.size() < 2) return runs;
    const float period = dash.dash + dash.gap;
    float phase = std::fmod(dash.offset, period);  // where in the pattern the walk is
    // With dash 4, gap 3 and offset -2, the phase becomes 5, which starts the walk inside the gap.
    if (phase < 0) phase += period;
    std::vector<Vec2> run;
    if (phase < dash.dash) run.push_back(points[0]);
    std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        Vec2 a = points[s], b = points[(s + 1) % points.size()];
        float length = std::hypot(b.x - a.x, b.y - a.y);
        if (!std::isfinite(length)) continue;
        float along = 0;
        while (along < length && runs.size() < MAX_RUNS) {
            bool drawing = phase < dash.dash;
            // Stops at the end of the dash, of the gap or of the segment, whichever comes first; a
            // corner met inside a dash thus joins its run.
            float step = std::min((drawing ? dash.dash : period) - phase, length - along);
            along += step;
            phase += step;
            float t = along / length;
            Vec2 at{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (drawing) {
                run.push_back(at);
                if (phase >= dash.dash) runs.push_back(std::exchange(run, {}));
            } else if (phase >= period) {
                phase = 0;
                run.push_back(at);
            }
        }
    }
    // A lone start point has no length to draw and is dropped.
    if (run.size() > 1) runs.push_back(std::move(run));
    return runs;
}

}  // namespace orlith_ui::gui
