#include "orlith_chart/cartesian.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <variant>

#include "orlith_chart/lines.h"
#include "orlith_core/num.h"
#include "render/cartesian/points.h"
#include "orlith_chart/fills.h"

namespace orlith_chart::render {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::TrendlineKind;

constexpr std::size_t MAX_SLOTS = 20'000;
constexpr std::size_t AREA_LIMIT = 4000;
constexpr float SERIES_WIDTH = 2.25f;
constexpr double MAX_FORWARD = 1e9;
constexpr std::int32_t DEFAULT_GAP = 150;

// The kinds whose trendlines are drawn, and whose forecasts add category slots.
bool trended(ChartKind k) {
    switch (k) {
    case ChartKind::ColumnClustered:
    case ChartKind::BarClustered:
    case ChartKind::Line:
    case ChartKind::LineMarkers:
    case ChartKind::Area:
    case ChartKind::Scatter:
    case ChartKind::ScatterLines:
    case ChartKind::Bubble: return true;
    default: return false;
    }
}

struct Axis {
    axis::Fmt fmt;
    axis::Scale scale;
};

// The primary axis takes the chart's own value-axis settings; the secondary is automatic.
Axis make_axis(const Chart& chart, const ChartData& data, std::span<const SeriesPoints> points, bool secondary) {
    const auto [lo, hi] = value_range(points, secondary);
    const SeriesData* first = nullptr;
    bool all_percent = true;
    bool zero = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].secondary != secondary) continue;
        if (!first) first = &data.series[i];
        all_percent = all_percent && points[i].fam == Fam::PercentBar;
        zero = zero || !is_line(points[i].fam);
    }
    if (all_percent) {
        const double min = lo < -1e-9 ? -1.0 : 0.0;
        const double max = lo >= -1e-9 || hi > 1e-9 ? 1.0 : 0.0;
        return {axis::Fmt::make("0%"), {min, max, 0.2}};
    }
    const axis::Scale automatic = axis::nice_scale(lo, hi, zero);
    if (secondary) return {axis::Fmt::make(first ? first->number_format : "General"), automatic};
    const auto& own = chart.value_axis;
    const std::string_view code = own.number_format ? std::string_view(*own.number_format)
                                                    : first ? std::string_view(first->number_format) : "General";
    return {axis::Fmt::make(code), axis::own_scale(automatic, own, lo, hi)};
}

// Category slots past the last category for the longest trendline forecast.
std::size_t forecast_slots(const Chart& chart, const ChartData& data) {
    double ext = 0;
    for (const SeriesData& s : data.series) {
        if (!trended(effective_kind(chart, s))) continue;
        for (const TrendlineData& t : s.trendlines) {
            if (std::holds_alternative<TrendlineKind::MovingAverage>(t.kind)) continue;
            if (std::isfinite(t.forward) && t.forward > 0) ext = std::max(ext, std::min(t.forward, MAX_FORWARD));
        }
    }
    return orlith_core::num::saturating_cast<std::size_t>(std::ceil(ext));
}

// Bar groups by first appearance: one per clustered series, one per stacked (side, family).
std::vector<std::size_t> bar_groups(std::span<const SeriesPoints> points, std::size_t& count) {
    struct Key {
        bool secondary;
        Fam fam;
        std::size_t own;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    std::vector<std::size_t> out(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!is_bar(points[i].fam)) continue;
        const Key key{points[i].secondary, points[i].fam,
                      points[i].fam == Fam::Bar ? i : std::numeric_limits<std::size_t>::max()};
        const auto found = std::find(keys.begin(), keys.end(), key);
        out[i] = static_cast<std::size_t>(found - keys.begin());
        if (found == keys.end()) keys.push_back(key);
    }
    count = keys.size();
    return out;
}

struct Geometry {
    Box plot;
    bool horizontal = false;
    float band = 0;
    bool reversed = false;  // the last category first

    float centre(std::size_t i) const {
        float offset = (static_cast<float>(i) + 0.5f) * band;
        if (reversed) offset = (horizontal ? plot.h : plot.w) - offset;
        return horizontal ? plot.y + plot.h - offset : plot.x + offset;
    }
    float coord(double v, const axis::Scale& s) const {
        return horizontal ? plot.x + frac(v, s) * plot.w : plot.y + plot.h - frac(v, s) * plot.h;
    }
    Point at(std::size_t i, double v, const axis::Scale& s) const {
        return horizontal ? Point{coord(v, s), centre(i)} : Point{centre(i), coord(v, s)};
    }
    // p moved by d along the category direction.
    Point along(Point p, float d) const { return horizontal ? Point{p.x, p.y - d} : Point{p.x + d, p.y}; }
};

// Everything the three passes share.
struct Plot {
    Ctx& ctx;
    const Chart& chart;
    const ChartData& data;
    std::span<const SeriesPoints> points;
    Geometry geo;
    const Axis& primary;
    const std::optional<Axis>& secondary;
    std::size_t m = 0;
    bool labels = false;

    const axis::Scale& scale_of(std::size_t i) const {
        return points[i].secondary && secondary ? secondary->scale : primary.scale;
    }
    // The label of series i's own value at k; none without labels or a value.
    std::optional<std::string> label(std::size_t i, std::size_t k, const axis::Fmt& fmt) const {
        const auto v = value_at(data.series[i], k);
        if (!labels || !v) return std::nullopt;
        return fmt.format(*v, std::nullopt);
    }
    axis::Fmt label_fmt(std::size_t i) const {
        return labels ? axis::Fmt::make(data.series[i].number_format) : axis::Fmt::make("General");
    }
};

void areas(Plot& p) {
    struct Label {
        std::string text;
        Point at;
    };
    std::vector<Label> collected;
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        if (!is_area(p.points[i].fam)) continue;
        const axis::Scale& scale = p.scale_of(i);
        const axis::Fmt fmt = p.label_fmt(i);
        std::vector<Point> tops;
        std::vector<Point> bases;
        for (std::size_t k = 0; k < p.m; ++k) {
            const std::optional<Span>& pt = p.points[i].points[k];
            tops.push_back(p.geo.at(k, pt ? pt->top : 0.0, scale));
            bases.push_back(p.geo.at(k, pt ? pt->base : 0.0, scale));
            if (!pt) continue;
            if (auto text = p.label(i, k, fmt)) {
                collected.push_back({std::move(*text), {tops.back().x, tops.back().y - 5}});
            }
        }
        if (p.m == 1) {
            const float d = 0.3f * p.geo.band;
            tops = {p.geo.along(tops[0], -d), p.geo.along(tops[0], d)};
            bases = {p.geo.along(bases[0], -d), p.geo.along(bases[0], d)};
        }
        std::vector<Point> outline = decimate(std::move(tops), AREA_LIMIT);
        const std::vector<Point> base = decimate(std::move(bases), AREA_LIMIT);
        outline.insert(outline.end(), base.rbegin(), base.rend());
        if (outline.size() >= 3) {
            p.ctx.prims.emplace_back(Prim::Polygon{std::move(outline), std::nullopt, p.data.series[i].color});
        }
    }
    for (Label& l : collected) p.ctx.text(std::move(l.text), LABEL_COLOR, 1, 2, l.at.x, l.at.y, LABEL_SIZE);
}

// A category's bars side by side, each `overlap` of a bar over the one before, and a gap
// of `gap` bars between categories (the chart's own settings, else 1.5 and none).
struct BarSpacing {
    float width = 0;  // of one bar
    float half = 0;   // of the bars of one category together
    float pitch = 0;  // from one bar's start to the next one's

    BarSpacing(const Chart& chart, float band, std::size_t groups) {
        const float n = static_cast<float>(std::max<std::size_t>(groups, 1));
        const float gap = static_cast<float>(std::clamp(chart.gap_width.value_or(DEFAULT_GAP), 0, 500)) / 100;
        const float overlap = static_cast<float>(std::clamp(chart.overlap.value_or(0), -100, 100)) / 100;
        const float across = n - (n - 1) * overlap;  // the bars' extent, in bar widths
        width = band / (across + gap);
        half = across * width / 2;
        pitch = (1 - overlap) * width;
    }
};

void bars(Plot& p) {
    std::size_t groups = 0;
    const std::vector<std::size_t> group = bar_groups(p.points, groups);
    const BarSpacing spacing(p.chart, p.geo.band, groups);
    const float bw = spacing.width;
    const float half = spacing.half;
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        const Fam fam = p.points[i].fam;
        if (!is_bar(fam)) continue;
        const axis::Scale& scale = p.scale_of(i);
        const axis::Fmt fmt = p.label_fmt(i);
        const Rgba color = p.data.series[i].color;
        const float gi = static_cast<float>(group[i]);
        for (std::size_t k = 0; k < p.m; ++k) {
            const std::optional<Span>& pt = p.points[i].points[k];
            if (!pt) continue;
            const float c1 = p.geo.coord(pt->base, scale);
            const float c2 = p.geo.coord(pt->top, scale);
            const float start = std::isnan(c2) ? c1 : std::min(c1, c2);
            const float len = std::fabs(c1 - c2);
            const float centre = p.geo.centre(k);
            Prim::Rect r;
            r.fill = color;
            float middle = 0;  // of the bar, across the category direction
            if (p.geo.horizontal) {
                r.x = start;
                r.y = centre + half - gi * spacing.pitch - bw;
                r.w = len;
                r.h = bw;
                middle = r.y + bw / 2;
            } else {
                r.x = centre - half + gi * spacing.pitch;
                r.y = start;
                r.w = bw;
                r.h = len;
                middle = r.x + bw / 2;
            }
            p.ctx.prims.emplace_back(r);

            auto text = p.label(i, k, fmt);
            if (!text) continue;
            const bool h = p.geo.horizontal;
            if (fam != Fam::Bar) {
                const float mid = (c1 + c2) / 2;
                p.ctx.text(std::move(*text), contrast_text(color), 1, 1, h ? mid : middle, h ? middle : mid,
                           LABEL_SIZE);
            } else if (*value_at(p.data.series[i], k) >= 0) {
                if (h) {
                    p.ctx.text(std::move(*text), LABEL_COLOR, 0, 1, std::max(c1, c2) + 3, middle, LABEL_SIZE);
                } else {
                    p.ctx.text(std::move(*text), LABEL_COLOR, 1, 2, middle, start - 2, LABEL_SIZE);
                }
            } else if (h) {
                p.ctx.text(std::move(*text), LABEL_COLOR, 2, 1, start - 3, middle, LABEL_SIZE);
            } else {
                p.ctx.text(std::move(*text), LABEL_COLOR, 1, 0, middle, start + len + 2, LABEL_SIZE);
            }
        }
    }
}

void lines(Plot& p) {
    std::vector<std::optional<Point>> canvas;  // reused by every series
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        if (!is_line(p.points[i].fam)) continue;
        const SeriesData& s = p.data.series[i];
        const axis::Scale& scale = p.scale_of(i);
        canvas.assign(p.m, std::nullopt);
        for (std::size_t k = 0; k < p.m; ++k) {
            if (const auto& pt = p.points[i].points[k]) canvas[k] = p.geo.at(k, pt->top, scale);
        }
        const std::optional<Box> smooth_bound = s.smooth ? std::optional<Box>(p.geo.plot) : std::nullopt;
        if (p.chart.blanks == orlith_model::features::BlanksAs::Span) {
            // Spanned blanks join their neighbours: the line runs through the points with values.
            std::vector<std::optional<Point>> joined;
            std::copy_if(canvas.begin(), canvas.end(), std::back_inserter(joined), [](const auto& c) { return c.has_value(); });
            draw_runs(p.ctx, joined, s.color, smooth_bound, SERIES_WIDTH);
        } else {
            draw_runs(p.ctx, canvas, s.color, smooth_bound, SERIES_WIDTH);
        }
        if (effective_kind(p.chart, s) == ChartKind::LineMarkers && p.geo.band >= 3) {
            std::vector<Point> defined;
            for (const auto& c : canvas) {
                if (c) defined.push_back(*c);
            }
            draw_markers(p.ctx, defined, s.color);
        }
        if (!p.labels) continue;
        const axis::Fmt fmt = p.label_fmt(i);
        for (std::size_t k = 0; k < p.m; ++k) {
            if (!canvas[k]) continue;
            if (auto text = p.label(i, k, fmt)) {
                p.ctx.text(std::move(*text), LABEL_COLOR, 1, 2, canvas[k]->x, canvas[k]->y - 5, LABEL_SIZE);
            }
        }
    }
}

void trendlines(Plot& p, std::size_t slots) {
    std::vector<std::string> labels;
    const Box plot = p.geo.plot;
    const bool horizontal = p.geo.horizontal;
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        const SeriesData& s = p.data.series[i];
        if (s.trendlines.empty() || !trended(effective_kind(p.chart, s))) continue;
        std::vector<trend::XY> data;
        for (std::size_t k = 0; k < p.m; ++k) {
            if (const auto v = value_at(s, k)) data.emplace_back(static_cast<double>(k + 1), *v);
        }
        const axis::Scale scale = p.scale_of(i);
        const double n = static_cast<double>(slots);
        const bool reversed = p.geo.reversed;
        const ToUnit to_unit = [scale, n, reversed](double x, double y) {
            const double along = (x - 0.5) / n;
            return std::pair{reversed ? 1 - along : along, axis_unit(y, scale)};
        };
        const ToPx to_px = [plot, horizontal](double u, double v) {
            const float fu = static_cast<float>(u);
            const float fv = static_cast<float>(v);
            return horizontal ? Point{plot.x + fv * plot.w, plot.y + plot.h - fu * plot.h}
                              : Point{plot.x + fu * plot.w, plot.y + plot.h - fv * plot.h};
        };
        draw_trendlines(p.ctx, s.trendlines, data, to_unit, to_px, labels);
    }
    draw_trend_labels(p.ctx, plot, labels);
}
}  // namespace

void cartesian(Ctx& ctx, const Chart& chart, const ChartData& data, Box area, bool horizontal) {
    std::size_t n = data.categories.size();
    for (const SeriesData& s : data.series) n = std::max(n, s.values.size());
    if (n == 0) return;
    const std::size_t m = std::min(n, MAX_SLOTS);

    const std::vector<SeriesPoints> points = build_points(chart, data, m, horizontal);
    const Axis primary = make_axis(chart, data, points, false);
    std::optional<Axis> secondary;
    if (std::any_of(points.begin(), points.end(), [](const SeriesPoints& s) { return s.secondary; })) {
        secondary = make_axis(chart, data, points, true);
    }

    const std::size_t slots = std::min(m + forecast_slots(chart, data), MAX_SLOTS);
    std::vector<std::string> slot_labels(slots);
    for (std::size_t i = 0; i < std::min(m, slots); ++i) slot_labels[i] = cat_label(data, i);
    const bool reversed = chart.category_axis.reversed;
    if (reversed) std::reverse(slot_labels.begin(), slot_labels.end());
    std::optional<ValAxis> y2;
    if (secondary) y2.emplace(ValAxis{secondary->fmt, secondary->scale});
    const Box plot = frame(ctx, area, XAxis::Cats{slot_labels}, ValAxis{primary.fmt, primary.scale}, y2, horizontal,
                           chart.gridlines);
    if (!std::isfinite(plot.w) || !std::isfinite(plot.h) || !(plot.w > 4) || !(plot.h > 4)) return;

    const float band = (horizontal ? plot.h : plot.w) / static_cast<float>(slots);
    Plot p{ctx, chart, data, points, Geometry{plot, horizontal, band, reversed}, primary, secondary, m,
           chart.data_labels && m <= MAX_LABELLED};
    areas(p);
    bars(p);
    lines(p);
    trendlines(p, slots);
}

}  // namespace orlith_chart::render
