/*
 * Turns a shape path into runs of points given as fractions of the box, with curves and arcs cut
 * into straight pieces. `flatten` hands the steps in order to a `Flattener`, which keeps the pen
 * in path units and gathers points in the current run. A move, a close or the end of the path
 * finishes that run. The pen outlives the run, so a step after a close carries on from where the
 * closed run began.
 */
#include "orlith_model/features/shape_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orlith_model::features {

namespace {

// Straight pieces a curve or a quarter turn of an arc becomes.
constexpr int CURVE_PIECES = 16;
constexpr double ANGLE_UNIT = 60'000.0;  // a degree
// More points than a drawn path needs; the rest of the path is left out.
constexpr std::size_t MAX_PATH_POINTS = 100'000;

struct Flattener {
    double sx, sy;  // path units to fractions of the box
    std::vector<PathRun> runs;
    PathRun run;
    double x = 0, y = 0;  // the pen, in path units
    std::size_t total = 0;

    // A run with fewer than two points has nothing to draw and is dropped; the reset also clears
    // `closed` for the next run.
    void end_run() {
        if (run.points.size() >= 2) runs.push_back(std::move(run));
        run = {};
    }
    // The pen moves even once the point cap is reached, so later steps still compute from the
    // right place.
    void add(double px, double py) {
        x = px;
        y = py;
        if (total >= MAX_PATH_POINTS) return;
        ++total;
        run.points.push_back({static_cast<float>(px * sx), static_cast<float>(py * sy)});
    }
    void start_if_empty() {
        if (run.points.empty()) add(x, y);
    }
    void cubic(double x1, double y1, double x2, double y2, double x3, double y3) {
        start_if_empty();
        const double x0 = x, y0 = y;
        for (int i = 1; i <= CURVE_PIECES; ++i) {
            const double t = static_cast<double>(i) / CURVE_PIECES, u = 1 - t;
            add(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
        }
    }
    void quad(double x1, double y1, double x2, double y2) {
        start_if_empty();
        const double x0 = x, y0 = y;
        for (int i = 1; i <= CURVE_PIECES; ++i) {
            const double t = static_cast<double>(i) / CURVE_PIECES, u = 1 - t;
            add(u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2);
        }
    }
    // The pen sits on the ellipse at the start angle; the arc sweeps from there.
    void arc(double wr, double hr, double start, double sweep) {
        start_if_empty();
        const double a0 = start / ANGLE_UNIT * std::numbers::pi / 180;
        // The clamp limits the sweep to ten turns, which bounds the work at 640 pieces.
        const double da = std::clamp(sweep / ANGLE_UNIT, -3600.0, 3600.0) * std::numbers::pi / 180;
        // The centre is worked back from the pen, which stands at the start angle.
        const double cx = x - wr * std::cos(a0), cy = y - hr * std::sin(a0);
        // Pieces are in proportion to the sweep: a sweep of 5,400,000 is 90 degrees, one quarter,
        // so 16 pieces.
        const double quarters = std::ceil(std::abs(da) / (std::numbers::pi / 2) * CURVE_PIECES);
        const int pieces = std::max(1, static_cast<int>(quarters));
        for (int i = 1; i <= pieces; ++i) {
            const double a = a0 + da * i / pieces;
            add(cx + wr * std::cos(a), cy + hr * std::sin(a));
        }
    }
};

bool all_finite(const PathStep& step) {
    return std::ranges::all_of(step.values, [](double v) { return std::isfinite(v); });
}

}  // namespace

std::vector<PathRun> flatten(const ShapePath& path, double box_w, double box_h) {
    // A path without a positive size of its own is taken to be drawn in box units.
    const double w = path.w > 0 ? path.w : box_w, h = path.h > 0 ? path.h : box_h;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return {};
    Flattener f{1 / w, 1 / h, {}, {}};
    for (const PathStep& step : path.steps) {
        if (!all_finite(step)) continue;
        const auto& v = step.values;
        switch (step.verb) {
            case PathVerb::MoveTo:
                f.end_run();
                f.add(v[0], v[1]);
                break;
            case PathVerb::LineTo:
                f.start_if_empty();
                f.add(v[0], v[1]);
                break;
            case PathVerb::CubicTo: f.cubic(v[0], v[1], v[2], v[3], v[4], v[5]); break;
            case PathVerb::QuadTo: f.quad(v[0], v[1], v[2], v[3]); break;
            case PathVerb::ArcTo: f.arc(v[0], v[1], v[2], v[3]); break;
            case PathVerb::Close:
                if (f.run.points.empty()) break;
                f.run.closed = true;
                // Stored points are fractions, so the start is scaled back to path units; this
                // must happen before `end_run` empties the run.
                f.x = f.run.points.front()[0] * w;
                f.y = f.run.points.front()[1] * h;
                f.end_run();
                break;
        }
    }
    f.end_run();
    return std::move(f.runs);
}

}  // namespace orlith_model::features
