#include <algorithm>
#include <string>
#include <vector>

#include "orlith_chart/fills.h"
#include "orlith_chart/render.h"
#include "orlith_chart/trend.h"
#include "orlith_model/style/theme.h"
#include "resolve/palette.h"

namespace orlith_chart::render {
namespace {

using orlith_model::features::ChartKind;

constexpr std::size_t MAX_POINT_ENTRIES = 20'000;

bool colours_each_point(ChartKind k) {
    return k == ChartKind::Pie || k == ChartKind::Doughnut || k == ChartKind::Treemap || k == ChartKind::Sunburst;
}

Swatch swatch_of(ChartKind k) {
    switch (k) {
    case ChartKind::Line:
    case ChartKind::LineStacked:
    case ChartKind::ScatterLines:
    case ChartKind::Radar:
    case ChartKind::Combo: return Swatch::Line;
    case ChartKind::LineMarkers: return Swatch::LineMarker;
    case ChartKind::Scatter:
    case ChartKind::Bubble: return Swatch::Marker;
    default: return Swatch::Square;
    }
}

bool shows_trendlines(ChartKind k) {
    switch (k) {
    case ChartKind::ColumnClustered:
    case ChartKind::BarClustered:
    case ChartKind::Line:
    case ChartKind::LineMarkers:
    case ChartKind::Area:
    case ChartKind::Scatter:
    case ChartKind::ScatterLines:
    case ChartKind::Bubble:
    case ChartKind::Combo: return true;
    default: return false;
    }
}

std::vector<LegendEntry> point_entries(const ChartData& data) {
    std::vector<LegendEntry> out;
    if (data.series.empty()) return out;
    const std::size_t n = std::min(data.series.front().values.size(), MAX_POINT_ENTRIES);
    for (std::size_t i = 0; i < n; ++i) out.push_back({cat_label(data, i), position_color(data, i), Swatch::Square});
    return out;
}

}  // namespace

std::string cat_label(const ChartData& data, std::size_t i) {
    return i < data.categories.size() ? data.categories[i] : std::to_string(i + 1);
}

Rgba point_color(std::size_t i) { return resolve::automatic_color(orlith_model::style::Theme{}, i); }

std::vector<LegendEntry> legend_entries(const orlith_model::features::Chart& chart, const ChartData& data) {
    using orlith_model::features::LegendPos;
    if (chart.legend == LegendPos::None) return {};
    const ChartKind kind = chart.kind;
    if (colours_each_point(kind)) return point_entries(data);
    if (kind == ChartKind::Histogram || kind == ChartKind::Funnel || kind == ChartKind::Stock) return {};
    if (kind == ChartKind::Waterfall) {
        if (data.series.empty()) return {};
        return {{"Increase", INCREASE_COLOR, Swatch::Square},
                {"Decrease", DECREASE_COLOR, Swatch::Square},
                {"Total", data.series.front().color, Swatch::Square}};
    }
    std::vector<LegendEntry> out;
    const std::size_t count = std::min(data.series.size(), MAX_SERIES);
    for (std::size_t i = 0; i < count; ++i) {
        const SeriesData& s = data.series[i];
        out.push_back({s.name, s.color, swatch_of(kind == ChartKind::Combo ? s.kind : kind)});
    }
    if (!shows_trendlines(kind)) return out;
    for (std::size_t i = 0; i < count; ++i) {
        const SeriesData& s = data.series[i];
        if (kind == ChartKind::Combo && !shows_trendlines(s.kind)) continue;
        const std::size_t n = std::min(s.trendlines.size(), MAX_TRENDLINES);
        for (std::size_t k = 0; k < n; ++k) {
            const TrendlineData& t = s.trendlines[k];
            out.push_back({t.name ? *t.name : trend::auto_name(t.kind, s.name), t.color, Swatch::Line});
        }
    }
    return out;
}

void draw_swatch(Ctx& ctx, Swatch swatch, Rgba color, float x, float y) {
    const auto circle = [&](float r) {
        Prim::Circle c;
        c.cx = x + 7.2f;
        c.cy = y;
        c.r = r;
        c.fill = color;
        ctx.prims.emplace_back(std::move(c));
    };
    switch (swatch) {
    case Swatch::Square: {
        Prim::Rect r;
        r.x = x;
        r.y = y - 3.6f;
        r.w = 7.2f;
        r.h = 7.2f;
        r.fill = color;
        ctx.prims.emplace_back(std::move(r));
        return;
    }
    case Swatch::Line:
    case Swatch::LineMarker: {
        Prim::Polyline p;
        p.points = {{x, y}, {x + 14.4f, y}};
        p.color = color;
        p.width = 2;
        ctx.prims.emplace_back(std::move(p));
        if (swatch == Swatch::LineMarker) circle(2.52f);
        return;
    }
    case Swatch::Marker: circle(2.88f); return;
    }
}

}  // namespace orlith_chart::render
