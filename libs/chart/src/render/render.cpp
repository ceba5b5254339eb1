#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "orlith_chart/cartesian.h"
#include "orlith_chart/category_plots.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/scatter.h"
#include "orlith_chart/unframed.h"
#include "orlith_core/utf8.h"
#include "render/layout.h"

namespace orlith_chart::render {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;

constexpr float MAX_CANVAS = 10'000'000;
constexpr float AXIS_TITLE_SIZE = 10;
constexpr float AXIS_TITLE_ROOM = 16;

// Draws the plot of one chart kind into the rectangle left for it.
using Plot = void (*)(Ctx& ctx, const Chart& chart, const ChartData& data, Box area);

struct Routine {
    Plot plot = nullptr;  // none yet: the plot area stays empty
    bool axis_titles = false;
};

void columns(Ctx& ctx, const Chart& chart, const ChartData& data, Box area) {
    cartesian(ctx, chart, data, area, false);
}
void bars(Ctx& ctx, const Chart& chart, const ChartData& data, Box area) { cartesian(ctx, chart, data, area, true); }
void waterfalls(Ctx& ctx, const Chart& chart, const ChartData& data, Box area) {
    waterfall(ctx, chart.data_labels, chart.gridlines, data, area);
}
void histograms(Ctx& ctx, const Chart& chart, const ChartData& data, Box area) {
    histogram(ctx, chart.data_labels, chart.gridlines, data.series, area);
}
void boxes(Ctx& ctx, const Chart& chart, const ChartData& data, Box area) {
    box_whisker(ctx, chart.gridlines, data.series, area);
}
void stocks(Ctx& ctx, const Chart& chart, const ChartData& data, Box area) { stock(ctx, chart.gridlines, data, area); }
void scatters(Ctx& ctx, const Chart& chart, const ChartData& data, Box area) {
    scatter(ctx, chart, data.series, area);
}

constexpr bool AXES = true;
constexpr bool NO_AXES = false;

Routine routine_of(ChartKind kind) {
    switch (kind) {
    case ChartKind::ColumnClustered: return {columns, AXES};
    case ChartKind::ColumnStacked: return {columns, AXES};
    case ChartKind::ColumnStacked100: return {columns, AXES};
    case ChartKind::BarClustered: return {bars, AXES};
    case ChartKind::BarStacked: return {bars, AXES};
    case ChartKind::BarStacked100: return {bars, AXES};
    case ChartKind::Line: return {columns, AXES};
    case ChartKind::LineMarkers: return {columns, AXES};
    case ChartKind::LineStacked: return {columns, AXES};
    case ChartKind::Pie: return {pie, NO_AXES};
    case ChartKind::Doughnut: return {pie, NO_AXES};
    case ChartKind::Area: return {columns, AXES};
    case ChartKind::AreaStacked: return {columns, AXES};
    case ChartKind::Scatter: return {scatters, AXES};
    case ChartKind::ScatterLines: return {scatters, AXES};
    case ChartKind::Bubble: return {scatters, AXES};
    case ChartKind::Radar: return {radar, NO_AXES};
    case ChartKind::Histogram: return {histograms, AXES};
    case ChartKind::Waterfall: return {waterfalls, AXES};
    case ChartKind::Funnel: return {funnel, NO_AXES};
    case ChartKind::Treemap: return {treemap, NO_AXES};
    case ChartKind::Sunburst: return {pie, NO_AXES};
    case ChartKind::BoxWhisker: return {boxes, AXES};
    case ChartKind::Stock: return {stocks, AXES};
    case ChartKind::Combo: return {columns, AXES};
    }
    return {};
}

bool roomy(const Layout& box) { return std::isfinite(box.w) && std::isfinite(box.h) && box.w > 4 && box.h > 4; }

// The chart's own title when it has one, else the name of its only series.
std::string title_of(const Chart& chart, const ChartData& data) {
    if (chart.title) return std::string(orlith_core::utf8::trim(*chart.title));
    if (data.series.size() == 1) return data.series.front().name;
    return {};
}

void draw_title(Ctx& ctx, const Chart& chart, const ChartData& data, float W, float H, Layout& box) {
    const std::string title = title_of(chart, data);
    if (title.empty()) return;
    const float fitted = std::min(std::max(0.12f * H, 4.0f), 14.0f);
    // A size the file gave holds while the title takes at most a third of the chart.
    const float size = chart.title_size && std::isfinite(*chart.title_size)
                           ? std::clamp(*chart.title_size, 1.0f, std::max(H / 3, 1.0f))
                           : fitted;
    const std::size_t before = ctx.prims.size();
    ctx.text(ctx.fit(title, size, box.w), LABEL_COLOR, 1, 0, W * 0.5f, box.top, size);
    if (chart.title_bold == true && ctx.prims.size() > before) std::get<Prim::Text>(ctx.prims.back()).bold = true;
    const float block = size * 1.3f + 4;
    box.h -= block;
    box.top += block;
}

void draw_axis_titles(Ctx& ctx, const Chart& chart, Layout& box) {
    using orlith_core::utf8::trim;
    if (chart.x_title && !trim(*chart.x_title).empty()) {
        ctx.text(ctx.fit(trim(*chart.x_title), AXIS_TITLE_SIZE, box.w), LABEL_COLOR, 1, 2, box.left + box.w * 0.5f,
                 box.top + box.h, AXIS_TITLE_SIZE);
        box.h -= AXIS_TITLE_ROOM;
    }
    if (chart.y_title && !trim(*chart.y_title).empty()) {
        std::string text = ctx.fit(trim(*chart.y_title), AXIS_TITLE_SIZE, box.h);
        if (!text.empty()) {
            Prim::Text t;
            t.text = std::move(text);
            t.x = box.left;
            t.y = box.top + box.h * 0.5f;
            t.size = AXIS_TITLE_SIZE;
            t.color = LABEL_COLOR;
            t.angle = -std::numbers::pi_v<float> / 2;
            t.halign = 1;
            t.valign = 0;
            ctx.prims.emplace_back(std::move(t));
        }
        box.w -= AXIS_TITLE_ROOM;
        box.left += AXIS_TITLE_ROOM;
    }
}

Prim background(const ChartData& data, float W, float H) {
    Prim::Rect r;
    r.w = W;
    r.h = H;
    r.fill = data.chart_fill.value_or(Rgba{255, 255, 255, 255});
    if (!data.chart_no_line) r.stroke = data.chart_outline.value_or(Stroke{GRID_COLOR, 1});
    return r;
}

Prim plot_back(const ChartData& data, const Layout& box) {
    Prim::Rect r;
    r.x = box.left;
    r.y = box.top;
    r.w = box.w;
    r.h = box.h;
    r.fill = data.plot_fill;
    r.stroke = data.plot_outline;
    return r;
}

}  // namespace

std::vector<Prim> render(const Chart& chart, const ChartData& caller_data, const Measure& measure, float W,
                         float H) {
    const auto usable = [](float v) { return std::isfinite(v) && v >= 1 && v <= MAX_CANVAS; };
    if (!usable(W) || !usable(H)) return {};
    // Data already within the bounds is read as it is: copying a million values costs more than the plot.
    std::optional<ChartData> copy;
    if (!within_bounds(caller_data)) copy = sanitize(caller_data);
    const ChartData& data = copy ? *copy : caller_data;
    Ctx ctx(measure);
    ctx.prims.push_back(background(data, W, H));

    const float pad = std::min(std::max(0.04f * std::min(W, H), 2.0f), 10.0f);
    Layout box{pad, pad, W - 2 * pad, H - 2 * pad};
    draw_title(ctx, chart, data, W, H, box);
    draw_legend(ctx, chart, data, box);

    if (roomy(box) && !data.series.empty()) {
        const Routine routine = routine_of(chart.kind);
        if (routine.axis_titles) draw_axis_titles(ctx, chart, box);
        if (routine.plot && roomy(box)) {
            if (data.plot_fill || data.plot_outline) ctx.prims.push_back(plot_back(data, box));
            routine.plot(ctx, chart, data, {box.left, box.top, box.w, box.h});
        }
    }
    finalize(ctx.prims, W, H);
    return std::move(ctx.prims);
}

}  // namespace orlith_chart::render
