/*
 * Draws one box with whiskers per series, each centred in a band of equal width. The defined
 * values of each series are copied and sorted, which puts the extremes for the axis at the two
 * ends and gives box_stats the order it needs. The frame comes before the boxes because ValueLine
 * maps values through the plot and scale. A series without values keeps its band and name but gets
 * no box.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orlith_chart/box_stats.h"
#include "orlith_chart/category_plots.h"
#include "orlith_core/sort_numbers.h"
#include "render/category/value_line.h"

namespace orlith_chart::render {
namespace {

constexpr float MAX_BOX = 80;
constexpr float WHISKER_WIDTH = 1.25f;
constexpr float MEDIAN_WIDTH = 1.5f;
constexpr float CROSS = 3;
constexpr float OUTLIER_RADIUS = 2.5f;
constexpr Rgba WHITE{255, 255, 255, 255};

// Canvas y falls as values grow, so q3 is the top edge of the box and q1 - q3 its height. The
// white median and mean marks are pushed after the box they lie on.
void draw_box(Ctx& ctx, const BoxStats& s, const ValueLine& at, float cx, float bw, Rgba color) {
    const float high = at.y(s.high);
    const float low = at.y(s.low);
    const float q1 = at.y(s.q1);
    const float q3 = at.y(s.q3);
    const float cap = bw / 4;
    ctx.prims.push_back(line({cx, high}, {cx, q3}, color, WHISKER_WIDTH));
    ctx.prims.push_back(line({cx, q1}, {cx, low}, color, WHISKER_WIDTH));
    ctx.prims.push_back(line({cx - cap, high}, {cx + cap, high}, color, WHISKER_WIDTH));
    ctx.prims.push_back(line({cx - cap, low}, {cx + cap, low}, color, WHISKER_WIDTH));
    // The minimum height of 0.5 keeps a box visible when both quartiles are equal.
    ctx.prims.emplace_back(Prim::Rect{std::nullopt, cx - bw / 2, q3, bw, std::max(q1 - q3, 0.5f), 0, color});
    const float median = at.y(s.median);
    ctx.prims.push_back(line({cx - bw / 2, median}, {cx + bw / 2, median}, WHITE, MEDIAN_WIDTH));
    const float mean = at.y(s.mean);
    ctx.prims.push_back(line({cx - CROSS, mean - CROSS}, {cx + CROSS, mean + CROSS}, WHITE, WHISKER_WIDTH));
    ctx.prims.push_back(line({cx - CROSS, mean + CROSS}, {cx + CROSS, mean - CROSS}, WHITE, WHISKER_WIDTH));
    for (double v : s.outliers) {
        ctx.prims.emplace_back(Prim::Circle{Stroke{color, 1.0f}, cx, at.y(v), OUTLIER_RADIUS, std::nullopt});
    }
}

}  // namespace

void box_whisker(Ctx& ctx, bool gridlines, std::span<const SeriesData> series, Box area) {
    std::vector<std::vector<double>> sorted(series.size());
    std::vector<std::string> names;
    names.reserve(series.size());
    Extent range;
    for (std::size_t i = 0; i < series.size(); ++i) {
        names.push_back(series[i].name);
        sorted[i].reserve(series[i].values.size());
        for (const auto& v : series[i].values) {
            if (v) sorted[i].push_back(*v);
        }
        orlith_core::sort_numbers(sorted[i]);
        if (!sorted[i].empty()) {
            range.take(sorted[i].front());
            range.take(sorted[i].back());
        }
    }
    // This also holds when there are no series at all, so series.front() below needs no check of
    // its own.
    if (range.empty()) return;
    const axis::Fmt fmt = axis::Fmt::make(series.front().number_format);
    const ValAxis y_axis{fmt, axis::nice_scale(range.lo, range.hi, false)};
    const Box plot = frame(ctx, area, XAxis::Cats{names}, y_axis, std::nullopt, false, gridlines);
    if (!drawable(plot)) return;

    const ValueLine at{plot, y_axis.scale};
    const float band = plot.w / static_cast<float>(series.size());
    // Four series on a plot 400 wide get bands of 100 and boxes of 40; the cap takes over once a
    // band is wider than 200.
    const float bw = std::min(0.4f * band, MAX_BOX);
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (sorted[i].empty()) continue;
        const float cx = plot.x + (static_cast<float>(i) + 0.5f) * band;
        draw_box(ctx, box_stats(sorted[i]), at, cx, bw, series[i].color);
    }
}

}  // namespace orlith_chart::render
