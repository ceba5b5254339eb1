#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "orlith_chart/lines.h"
#include "orlith_core/num.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_SAMPLES = 4000;
constexpr std::size_t MAX_SEGMENT_SAMPLES = 100;
constexpr std::size_t MAX_MARKERS = 5000;
constexpr float MARKER_RADIUS = 3.5f;
constexpr Stroke MARKER_STROKE{{255, 255, 255, 255}, 0.75f};

// A decimated run keeps its long buffer: the list gets a fitted copy, and the buffer is freed for the next run.
void polyline(Ctx& ctx, std::vector<Point> points, Rgba color, float width) {
    if (points.capacity() > 2 * points.size()) points = std::vector<Point>(points.begin(), points.end());
    ctx.prims.emplace_back(Prim::Polyline{std::move(points), color, width, false});
}

// A Catmull-Rom curve through the points, every sample clamped into [lo, hi].
std::vector<Point> smoothed(const std::vector<Point>& p, Point lo, Point hi) {
    const std::size_t t = p.size();
    const std::size_t k = t > MAX_SAMPLES ? 1 : std::min(MAX_SAMPLES / t, MAX_SEGMENT_SAMPLES);
    const auto clamp = [&](double x, double y) {
        return Point{std::min(std::max(float(x), lo.x), hi.x), std::min(std::max(float(y), lo.y), hi.y)};
    };
    std::vector<Point> out;
    out.reserve((t - 1) * k + 1);
    for (std::size_t i = 0; i + 1 < t; ++i) {
        const Point p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, t - 1)];
        const auto at = [&](float a0, float a1, float a2, float a3, double s) {
            return 0.5 * (2.0 * a1 + double(a2 - a0) * s + (2.0 * a0 - 5.0 * a1 + 4.0 * a2 - a3) * s * s +
                          (3.0 * a1 - a0 - 3.0 * a2 + a3) * s * s * s);
        };
        for (std::size_t j = 0; j < k; ++j) {
            const double s = double(j) / double(k);
            out.push_back(clamp(at(p0.x, p1.x, p2.x, p3.x, s), at(p0.y, p1.y, p2.y, p3.y, s)));
        }
    }
    out.push_back(clamp(p[t - 1].x, p[t - 1].y));
    return out;
}

}  // namespace

std::vector<Point> decimate(std::vector<Point> points, std::size_t limit) {
    if (points.size() <= limit) return points;
    const std::size_t n = points.size();
    std::size_t kept = 0;  // points are compacted in place: a group's kept indices never precede `kept`
    for (std::size_t start = 0; start < n;) {
        const float column = std::floor(points[start].x);
        // floor(x) == column without a floor per point: past 2^24 every float is whole and column + 1 may round
        // down to column, hence the equality; NaN belongs to no column.
        const float next = column + 1;
        const auto in_column = [column, next](float x) { return x >= column && (x < next || x == column); };
        std::size_t end = start + 1, lowest = start, highest = start;
        float low = points[start].y, high = low;  // held here, not reloaded through the indices
        for (; end < n && in_column(points[end].x); ++end) {
            const float y = points[end].y;
            if (y < low) {
                low = y;
                lowest = end;
            }
            if (y > high) {
                high = y;
                highest = end;
            }
        }
        std::array<std::size_t, 4> picks = {start, lowest, highest, end - 1};
        std::sort(picks.begin(), picks.end());
        const auto last = std::unique(picks.begin(), picks.end());
        for (auto it = picks.begin(); it != last; ++it) points[kept++] = points[*it];
        start = end;
    }
    points.resize(kept);
    const std::size_t cap = 2 * std::max<std::size_t>(limit, 1);
    if (kept <= 2 * cap) return points;

    const Point tail = points.back();
    const std::size_t stride = kept / cap;
    std::size_t thinned = 0;
    for (std::size_t i = 0; i < kept; i += stride) points[thinned++] = points[i];
    points.resize(thinned);
    if (!(points.back() == tail)) points.push_back(tail);
    return points;
}

void draw_run(Ctx& ctx, std::vector<Point> run, Rgba color, const std::optional<Box>& bound, float width) {
    if (run.size() < 2) return;
    std::vector<Point> kept = decimate(std::move(run), MAX_RUN_POINTS);
    if (bound && kept.size() >= 3) {
        const Point lo{std::min(bound->x, bound->x + bound->w), std::min(bound->y, bound->y + bound->h)};
        const Point hi{std::max(bound->x, bound->x + bound->w), std::max(bound->y, bound->y + bound->h)};
        polyline(ctx, smoothed(kept, lo, hi), color, width);
    } else if (kept.size() >= 2) {
        polyline(ctx, std::move(kept), color, width);
    }
}

void draw_runs(Ctx& ctx, std::span<const std::optional<Point>> points, Rgba color, std::optional<Box> bound,
               float width) {
    std::vector<Point> run;
    run.reserve(points.size());  // one block for the usual series without gaps
    for (const std::optional<Point>& p : points) {
        if (p) {
            run.push_back(*p);
            continue;
        }
        draw_run(ctx, std::exchange(run, {}), color, bound, width);
    }
    draw_run(ctx, std::move(run), color, bound, width);
}

void draw_markers(Ctx& ctx, std::span<const Point> points, Rgba color) {
    using orlith_core::num::saturating_cast;
    std::unordered_set<std::uint64_t> cells;
    cells.reserve(std::min(points.size(), MAX_MARKERS));
    for (const Point& p : points) {
        if (cells.size() >= MAX_MARKERS) return;
        const auto cx = std::uint32_t(saturating_cast<std::int32_t>(double(p.x * 0.5f)));
        const auto cy = std::uint32_t(saturating_cast<std::int32_t>(double(p.y * 0.5f)));
        if (!cells.insert(std::uint64_t(cx) << 32 | cy).second) continue;
        ctx.prims.emplace_back(Prim::Circle{MARKER_STROKE, p.x, p.y, MARKER_RADIUS, color});
    }
}

}  // namespace orlith_chart::render
