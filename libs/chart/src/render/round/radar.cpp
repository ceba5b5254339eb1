#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "orlith_chart/unframed.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_SPOKES = 1000;
constexpr std::size_t SHOWN_SPOKES = 72;
constexpr std::size_t CIRCLE_STEPS = 48;
constexpr float LABEL_ROOM = 37.199997f;
constexpr float MIN_RADIUS = 5;
constexpr float RING_LABEL_SIZE = 8.099999f;
constexpr float RING_LABEL_GAP = 11.7f;
constexpr float RADAR_LINE_WIDTH = 2;
constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;

Prim::Polyline grid_line(std::vector<Point> points) {
    return Prim::Polyline{std::move(points), GRID_COLOR, LINE_WIDTH};
}

std::uint8_t side_align(float v) { return v > 0.1f ? 0 : v < -0.1f ? 2 : 1; }

}  // namespace

void radar(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area) {
    std::size_t longest = 0;
    for (const SeriesData& s : data.series) longest = std::max(longest, s.values.size());
    const std::size_t n = std::min(std::max(longest, data.categories.size()), MAX_SPOKES);
    if (n == 0) return;

    std::vector<std::string> labels;
    labels.reserve(n);
    float maxw = 0;
    for (std::size_t j = 0; j < n; ++j) {
        labels.push_back(cat_label(data, j));
        maxw = std::max(maxw, ctx.width(labels.back(), LABEL_SIZE));
    }
    maxw = std::min(maxw, 0.2f * area.w);
    const float R = std::max(std::min(area.w - 2 * (maxw + 8), area.h - LABEL_ROOM) * 0.5f, 0.0f);
    if (!(R >= MIN_RADIUS)) return;
    const float cx = area.x + area.w / 2;
    const float cy = area.y + area.h / 2;
    std::vector<float> sines(n), cosines(n);
    for (std::size_t j = 0; j < n; ++j) {
        const float theta = TWO_PI * static_cast<float>(j) / static_cast<float>(n);
        sines[j] = std::sin(theta);
        cosines[j] = std::cos(theta);
    }
    const auto on_spoke = [&](std::size_t j, float r) { return Point{cx + r * sines[j], cy - r * cosines[j]}; };

    bool any = false;
    double lo = 0, hi = 0;
    for (const SeriesData& s : data.series) {
        for (const auto& v : s.values) {
            if (!v) continue;
            lo = any ? std::min(lo, *v) : *v;
            hi = any ? std::max(hi, *v) : *v;
            any = true;
        }
    }
    const axis::Scale scale = axis::nice_scale(lo, hi, true);
    const axis::Fmt fmt = axis::Fmt::make(data.series.front().number_format);
    const std::vector<double> ticks = scale.ticks();
    const float spacing = std::max(R / static_cast<float>(std::max<std::size_t>(ticks.size(), 2) - 1), 0.001f);
    const auto stride = static_cast<std::size_t>(std::max(1.0f, std::ceil(RING_LABEL_GAP / spacing)));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const float rr = frac(ticks[i], scale) * R;
        if (rr > 0.5f && chart.gridlines) {
            std::vector<Point> ring;
            if (n >= 3) {
                for (std::size_t j = 0; j < n; ++j) ring.push_back(on_spoke(j, rr));
                ring.push_back(ring.front());
            } else {
                for (std::size_t m = 0; m <= CIRCLE_STEPS; ++m) {
                    const float a = TWO_PI * static_cast<float>(m) / static_cast<float>(CIRCLE_STEPS);
                    ring.push_back({cx + rr * std::sin(a), cy - rr * std::cos(a)});
                }
            }
            ctx.prims.emplace_back(grid_line(std::move(ring)));
        }
        if (i % stride == 0) {
            Prim::Text t;
            t.text = fmt.format(ticks[i], scale.step);
            t.x = cx - 3;
            t.y = cy - rr;
            t.size = RING_LABEL_SIZE;
            t.color = LABEL_COLOR;
            t.halign = 2;
            t.valign = 1;
            ctx.prims.emplace_back(std::move(t));
        }
    }

    const std::size_t spoke_stride = (n + SHOWN_SPOKES - 1) / SHOWN_SPOKES;
    for (std::size_t j = 0; j < n; j += spoke_stride) {
        ctx.prims.emplace_back(grid_line({{cx, cy}, on_spoke(j, R)}));
        const Point at = on_spoke(j, R + 6);
        ctx.text(ctx.fit(labels[j], LABEL_SIZE, std::max(maxw, 20.0f)), LABEL_COLOR, side_align(sines[j]),
                 static_cast<std::uint8_t>(2 - side_align(cosines[j])), at.x, at.y, LABEL_SIZE);
    }

    for (const SeriesData& s : data.series) {
        std::vector<Point> points;
        points.reserve(n + 1);
        for (std::size_t j = 0; j < n; ++j) {
            const double v = j < s.values.size() && s.values[j] ? *s.values[j] : scale.min;
            points.push_back(on_spoke(j, frac(v, scale) * R));
        }
        points.push_back(points.front());
        ctx.prims.emplace_back(Prim::Polyline{std::move(points), s.color, RADAR_LINE_WIDTH});
    }
}

}  // namespace orlith_chart::render
