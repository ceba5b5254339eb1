#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "orlith_chart/prim.h"

namespace orlith_chart {
namespace {

// std::fmin and std::fmax as the C library computes them (a NaN operand is ignored, of two equal
// operands the second returned), but inline: the library calls were a fifth of a long list.
float min_ignoring_nan(float a, float b) { return a < b ? a : std::isnan(b) ? a : b; }
float max_ignoring_nan(float a, float b) { return a > b ? a : std::isnan(b) ? a : b; }

// min(max(v, a), b), never undefined when a > b; NaN operands are ignored.
float clampf(float v, float a, float b) { return min_ignoring_nan(max_ignoring_nan(v, a), b); }

bool finite(float v) { return std::isfinite(v); }

void keep_stroke(std::optional<Stroke>& stroke) {
    if (!stroke) return;
    if (finite(stroke->width) && stroke->width > 0) {
        stroke->width = min_ignoring_nan(stroke->width, 50.0f);
    } else {
        stroke.reset();
    }
}

bool points_finite(const std::vector<Point>& points) {
    for (const Point& p : points) {
        if (!finite(p.x) || !finite(p.y)) return false;
    }
    return true;
}

void clamp_points(std::vector<Point>& points, float W, float H) {
    for (Point& p : points) {
        p.x = clampf(p.x, 0, W);
        p.y = clampf(p.y, 0, H);
    }
}

// Centre into the canvas and radius so that the full circle fits; false to drop.
bool fit_round(float& cx, float& cy, float& r, float W, float H) {
    cx = clampf(cx, 0, W);
    cy = clampf(cy, 0, H);
    r = min_ignoring_nan(min_ignoring_nan(min_ignoring_nan(r, cx), min_ignoring_nan(W - cx, cy)), H - cy);
    return r > 0;
}

bool fix(Prim::Rect& p, float W, float H) {
    if (!finite(p.x) || !finite(p.y) || !finite(p.w) || !finite(p.h)) return false;
    const float left = clampf(min_ignoring_nan(p.x, p.x + p.w), 0, W);
    const float right = clampf(max_ignoring_nan(p.x, p.x + p.w), 0, W);
    const float top = clampf(min_ignoring_nan(p.y, p.y + p.h), 0, H);
    const float bottom = clampf(max_ignoring_nan(p.y, p.y + p.h), 0, H);
    p.x = left;
    p.y = top;
    p.w = right - left;
    p.h = bottom - top;
    if (!(p.w > 0) || !(p.h > 0)) return false;
    p.radius = finite(p.radius) ? clampf(p.radius, 0, 0.5f * min_ignoring_nan(p.w, p.h)) : 0.0f;
    keep_stroke(p.stroke);
    return true;
}

bool fix(Prim::Polyline& p, float W, float H) {
    if (p.points.size() < 2 || !points_finite(p.points) || !finite(p.width)) return false;
    clamp_points(p.points, W, H);
    p.width = clampf(p.width, 0.1f, 50.0f);
    return true;
}

bool fix(Prim::Polygon& p, float W, float H) {
    if (p.points.size() < 3 || !points_finite(p.points)) return false;
    clamp_points(p.points, W, H);
    keep_stroke(p.stroke);
    return true;
}

bool fix(Prim::Wedge& p, float W, float H) {
    if (!finite(p.cx) || !finite(p.cy) || !finite(p.r) || !finite(p.inner) || !finite(p.start) ||
        !finite(p.end)) {
        return false;
    }
    if (!fit_round(p.cx, p.cy, p.r, W, H)) return false;
    p.inner = min_ignoring_nan(p.r, max_ignoring_nan(p.inner, 0.0f));
    keep_stroke(p.stroke);
    return true;
}

bool fix(Prim::Circle& p, float W, float H) {
    if (!finite(p.cx) || !finite(p.cy) || !finite(p.r)) return false;
    if (!fit_round(p.cx, p.cy, p.r, W, H)) return false;
    keep_stroke(p.stroke);
    return true;
}

bool fix(Prim::Text& p, float W, float H) {
    if (p.text.empty() || !finite(p.x) || !finite(p.y) || !finite(p.size) || !finite(p.angle)) return false;
    p.x = clampf(p.x, 0, W);
    p.y = clampf(p.y, 0, H);
    p.size = clampf(p.size, 1, 200);
    return true;
}

}  // namespace

void finalize(std::vector<Prim>& list, float W, float H) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool keep = std::visit([&](auto& p) { return fix(p, W, H); }, list[i]);
        if (!keep) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
}

}  // namespace orlith_chart
