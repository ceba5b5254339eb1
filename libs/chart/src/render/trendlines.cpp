#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "orlith_chart/lines.h"

namespace orlith_chart::render {
namespace {

using orlith_model::features::LineDash;
using orlith_model::features::TrendlineKind;
using Unit = std::pair<double, double>;
using Sample = std::optional<Unit>;

constexpr int SAMPLE_STEPS = 200;
constexpr double COORD_LIMIT = 1e9;
constexpr std::size_t RUN_LIMIT = 2000;
constexpr float LABEL_SIZE_PT = 9;
constexpr float LABEL_STEP = 11.7f;

// How far a forecast period reaches: positive, finite and at most 1e9, else nothing.
double extent(double period) { return std::isfinite(period) && period > 0 ? std::min(period, 1e9) : 0.0; }

float line_width(const std::optional<float>& w) {
    const float width = w && std::isfinite(*w) ? *w : 1.5f;
    return std::clamp(width, 0.25f, 12.0f);
}

// Cuts a polyline of unit samples to the unit square, one run per visible piece.
class Clipper {
public:
    void segment(const Sample& a, const Sample& b) {
        if (!a || !b || !finite(*a) || !finite(*b)) return close();
        const Unit p = limited(*a), q = limited(*b);
        double t0 = 0, t1 = 1;
        const double start[2] = {p.first, p.second};
        const double delta[2] = {q.first - p.first, q.second - p.second};
        for (int k = 0; k < 2; ++k) {
            const double s = start[k], d = delta[k];
            if (d == 0) {
                if (s < 0 || s > 1) return close();
            } else if (d > 0) {
                t0 = std::max(t0, -s / d);
                t1 = std::min(t1, (1 - s) / d);
            } else {
                t1 = std::min(t1, s / -d);
                t0 = std::max(t0, (1 - s) / d);
            }
            if (t0 > t1) return close();
        }
        const auto at = [&](double t) { return Unit{p.first + t * delta[0], p.second + t * delta[1]}; };
        if (t0 > 0) {
            close();
            open_.push_back(at(t0));
        } else if (open_.empty()) {
            open_.push_back(at(t0));
        }
        open_.push_back(at(t1));
        if (t1 < 1) close();
    }

    std::vector<std::vector<Unit>> finish() {
        close();
        return std::move(runs_);
    }

private:
    static bool finite(const Unit& u) { return std::isfinite(u.first) && std::isfinite(u.second); }
    static Unit limited(const Unit& u) {
        return {std::clamp(u.first, -COORD_LIMIT, COORD_LIMIT), std::clamp(u.second, -COORD_LIMIT, COORD_LIMIT)};
    }
    void close() {
        if (open_.size() >= 2) runs_.push_back(std::move(open_));
        open_.clear();
    }

    std::vector<Unit> open_;
    std::vector<std::vector<Unit>> runs_;
};

// The unit samples of one trendline; none when it is not drawn.
std::optional<std::vector<Sample>> samples(const TrendlineData& t, std::span<const trend::XY> points, double x_min,
                                           double x_max, const ToUnit& to_unit, std::vector<std::string>& labels) {
    std::vector<Sample> out;
    if (const auto* average = std::get_if<TrendlineKind::MovingAverage>(&t.kind)) {
        const auto n = std::clamp<std::uint32_t>(average->period, 2, 255);
        for (const auto& [x, y] : trend::moving_average(points, n)) out.emplace_back(to_unit(x, y));
        return out;
    }
    const auto fit = trend::fit_trendline(t, points);
    if (!fit) return std::nullopt;
    const double from = x_min - extent(t.backward);
    const double to = x_max + extent(t.forward);
    if (t.display_equation) labels.push_back(fit->equation());
    if (t.display_r_squared) labels.push_back(fit->r_squared());
    out.reserve(SAMPLE_STEPS + 1);
    for (int i = 0; i <= SAMPLE_STEPS; ++i) {
        const double x = from + (to - from) * i / SAMPLE_STEPS;
        const auto y = fit->value_at(x);
        out.push_back(y ? Sample(to_unit(x, *y)) : std::nullopt);
    }
    return out;
}

}  // namespace

void draw_trendlines(Ctx& ctx, std::span<const TrendlineData> trendlines, std::span<const trend::XY> points,
                     const ToUnit& to_unit, const ToPx& to_px, std::vector<std::string>& labels) {
    if (points.empty()) return;
    double x_min = std::numeric_limits<double>::infinity();
    double x_max = -std::numeric_limits<double>::infinity();
    for (const auto& [x, y] : points) {
        if (std::isnan(x)) continue;
        x_min = std::min(x_min, x);
        x_max = std::max(x_max, x);
    }
    for (const TrendlineData& t : trendlines.first(std::min(trendlines.size(), MAX_TRENDLINES))) {
        const auto drawn = samples(t, points, x_min, x_max, to_unit, labels);
        if (!drawn) continue;
        Clipper clipper;
        for (std::size_t i = 0; i + 1 < drawn->size(); ++i) clipper.segment((*drawn)[i], (*drawn)[i + 1]);
        const float width = line_width(t.width);
        const bool dashed = !(t.dash && *t.dash == LineDash::Solid);
        for (const auto& run : clipper.finish()) {
            std::vector<Point> px;
            px.reserve(run.size());
            for (const auto& [u, v] : run) px.push_back(to_px(u, v));
            px = decimate(std::move(px), RUN_LIMIT);
            if (px.size() >= 2) ctx.prims.emplace_back(Prim::Polyline{std::move(px), t.color, width, dashed});
        }
    }
}

void draw_trend_labels(Ctx& ctx, Box plot, std::span<const std::string> labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float top = plot.y + 4 + LABEL_STEP * float(i);
        if (top + LABEL_STEP > plot.y + plot.h) return;
        ctx.text(ctx.fit(labels[i], LABEL_SIZE_PT, plot.w - 8), LABEL_COLOR, 2, 0, plot.x + plot.w - 4, top,
                 LABEL_SIZE_PT);
    }
}

}  // namespace orlith_chart::render
