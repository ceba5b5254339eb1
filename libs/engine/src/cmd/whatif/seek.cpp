/*
 * Looks for an x at which the residual is within a tolerance of zero. It begins with two nearby
 * points and takes secant steps until two neighbouring points differ in sign; from then on it
 * keeps the root between them and halves the interval when secant steps shrink it too slowly. The
 * best point seen is returned, whether or not it meets the tolerance.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "orlith_engine/cmd/whatif.h"

namespace orlith_engine::cmd::whatif {
namespace {

constexpr std::uint32_t EVALUATION_CAP = 10'000;
constexpr double DEFAULT_TOLERANCE = 0.001;

struct Point {
    double x = 0;
    double f = 0;
};

// Zero counts with the positive side.
bool below_zero(double f) { return f < 0; }

}  // namespace

SeekResult seek(const std::function<double(double)>& residual, std::uint32_t max_iterations, double x0,
                double tolerance) {
    const double tol = std::isfinite(tolerance) && tolerance > 0 ? tolerance : DEFAULT_TOLERANCE;
    const std::uint32_t cap = std::min(max_iterations, EVALUATION_CAP);
    const auto met = [tol](double f) { return std::isfinite(f) && std::fabs(f) <= tol; };
    const auto done = [&](const Point& best, std::uint32_t iterations) {
        return SeekResult{best.x, best.f, iterations, met(best.f)};
    };
    if (!std::isfinite(x0)) x0 = 0;

    Point prev{x0, residual(x0)};
    if (met(prev.f)) return done(prev, 0);
    // One percent away from the start, always upward: 200 gives 202 and -50 gives -49.5. Zero
    // needs a fixed step, as one percent of it would not move.
    const double x1 = x0 == 0 ? 0.01 : x0 + 0.01 * std::fabs(x0);
    Point cur{x1, residual(x1)};
    const auto better = [](const Point& p, const Point& best) {
        return std::isfinite(p.f) && (!std::isfinite(best.f) || std::fabs(p.f) < std::fabs(best.f));
    };
    Point best = better(cur, prev) ? cur : prev;
    std::uint32_t iterations = 1;
    if (max_iterations < 2) return done(best, iterations);

    bool bracketed = false;
    Point a;
    Point b;
    int slow_steps = 0;
    while (!met(cur.f)) {
        if (!bracketed && std::isfinite(prev.f) && std::isfinite(cur.f) && below_zero(prev.f) != below_zero(cur.f)) {
            bracketed = true;
            a = prev;
            b = cur;
        }
        const bool secant_defined = std::isfinite(prev.f) && std::isfinite(cur.f) && prev.f != cur.f;
        const double secant = secant_defined ? cur.x - (cur.x - prev.x) * cur.f / (cur.f - prev.f) : 0;
        double next = 0;
        if (bracketed) {
            const double lo = std::min(a.x, b.x);
            const double hi = std::max(a.x, b.x);
            // After two steps in a row that fail to halve the bracket, or when the secant leaves
            // it, the midpoint is used.
            next = slow_steps <= 1 && secant_defined && secant > lo && secant < hi ? secant : (a.x + b.x) / 2;
        } else if (!std::isfinite(cur.f)) {
            next = (prev.x + cur.x) / 2;
        } else if (!secant_defined || !std::isfinite(secant)) {
            next = cur.x + 2 * (cur.x - prev.x);
        } else {
            // Limits a nearly flat secant: after a step of 0.01, the next may move at most 100 *
            // 0.01 + 1 = 2.
            const double reach = 100 * std::max(std::fabs(cur.x - prev.x), std::numeric_limits<double>::min()) + 1;
            next = std::fabs(secant - cur.x) > reach ? cur.x + std::copysign(reach, secant - cur.x) : secant;
        }
        if (!std::isfinite(next)) break;

        const Point found{next, residual(next)};
        if (better(found, best)) best = found;
        if (bracketed) {
            const double width_before = std::fabs(b.x - a.x);
            // With no usable residual here, the end further from zero moves in but keeps its old
            // residual, so the signs still differ.
            if (!std::isfinite(found.f)) {
                (std::fabs(a.f) < std::fabs(b.f) ? b.x : a.x) = next;
            } else if (below_zero(found.f) == below_zero(a.f)) {
                a = found;
            } else {
                b = found;
            }
            const double width = std::fabs(b.x - a.x);
            slow_steps = width > width_before / 2 ? slow_steps + 1 : 0;
            // The bracket is now about as narrow as doubles can express, so further steps would
            // gain nothing.
            if (width <= (std::max(std::fabs(a.x), std::fabs(b.x)) + 1) * std::numeric_limits<double>::epsilon()) {
                ++iterations;
                break;
            }
        }
        prev = cur;
        cur = found;
        if (++iterations >= cap) break;
    }
    return done(best, iterations);
}

}  // namespace orlith_engine::cmd::whatif
