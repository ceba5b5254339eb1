#include "orlith_chart/scatter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "orlith_chart/lines.h"
#include "render/column_picks.h"
#include "render/mapping.h"

namespace orlith_chart::render {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::TrendlineKind;
using XY = trend::XY;

constexpr std::size_t MAX_MARKED_LINE = 500;
constexpr std::size_t MAX_BUBBLES = 5000;
constexpr float SCATTER_LINE_WIDTH = 2;
constexpr std::uint8_t BUBBLE_ALPHA = 192;
constexpr Stroke BUBBLE_STROKE{{255, 255, 255, 255}, 0.75f};

// Calls f(k, x, y) for each defined point: x from the x values, else the position counted from 1.
// Two loops, so the long series of the common case test nothing but their values.
template <typename F>
void each_point(const SeriesData& s, F&& f) {
    const std::optional<double>* values = s.values.data();
    if (!s.x_values) {
        for (std::size_t k = 0; k < s.values.size(); ++k) {
            if (values[k]) f(k, static_cast<double>(k + 1), *values[k]);
        }
        return;
    }
    const std::optional<double>* xs = s.x_values->data();
    const std::size_t n = std::min(s.values.size(), s.x_values->size());
    for (std::size_t k = 0; k < n; ++k) {
        if (values[k] && xs[k]) f(k, *xs[k], *values[k]);
    }
}

struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void take(double v) {  // a NaN fails both comparisons and is never taken
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    void merge(const Range& r) {
        lo = std::min(lo, r.lo);
        hi = std::max(hi, r.hi);
    }
    bool empty() const { return !(lo <= hi); }
};

// How far a trendline reaches past the data: positive and finite, at most 1e9, else 0.
double ext(double period) { return std::isfinite(period) && period > 0 ? std::min(period, 1e9) : 0.0; }

// Widens x to hold a series' trendline forecasts, moving averages excepted; `own` is its x range.
void widen_for_trendlines(Range& x, const SeriesData& s, const Range& own) {
    if (own.empty()) return;
    double fwd = 0;
    double bwd = 0;
    for (const TrendlineData& t : s.trendlines) {
        if (std::holds_alternative<TrendlineKind::MovingAverage>(t.kind)) continue;
        fwd = std::max(fwd, ext(t.forward));
        bwd = std::max(bwd, ext(t.backward));
    }
    x.take(own.hi + fwd);
    x.take(own.lo - bwd);
}

void bubbles(Ctx& ctx, const SeriesData& s, std::span<const std::optional<Point>> canvas, float radius) {
    const bool sized = s.bubble_sizes && !s.bubble_sizes->empty();
    double largest = 1.0;
    if (sized) {
        largest = 0;
        for (const auto& v : *s.bubble_sizes) {
            if (v && !std::isnan(*v)) largest = std::max(largest, *v);
        }
    }
    struct Item {
        Point at;
        double size;
    };
    std::vector<Item> items;
    for (std::size_t k = 0; k < canvas.size() && items.size() < MAX_BUBBLES; ++k) {
        if (!canvas[k]) continue;
        double size = 1.0;
        if (sized) {
            const auto& v = k < s.bubble_sizes->size() ? (*s.bubble_sizes)[k] : std::nullopt;
            if (!v || !(*v > 0)) continue;
            size = *v;
        }
        items.push_back({*canvas[k], size});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.size > b.size; });
    Rgba fill = s.color;
    fill.a = BUBBLE_ALPHA;
    for (const Item& item : items) {
        const float r = std::max(static_cast<float>(std::sqrt(item.size / largest)) * radius, 1.0f);
        ctx.prims.emplace_back(Prim::Circle{BUBBLE_STROKE, item.at.x, item.at.y, r, fill});
    }
}

// A line of points at x = 1, 2, 3, … too long for markers and labels: each run long enough to be
// decimated is decimated from its values, mapping only the points kept.
void index_line(Ctx& ctx, const SeriesData& s, const Mapping m, const std::optional<Box>& bound) {
    const std::span<const std::optional<double>> values = s.values;
    for (std::size_t a = 0; a < values.size();) {
        if (!values[a]) {
            ++a;
            continue;
        }
        std::size_t b = a + 1;
        while (b < values.size() && values[b]) ++b;
        std::optional<std::vector<Point>> run;
        if (b - a > MAX_RUN_POINTS) run = column_picks(values, a, b, m);
        if (!run) {
            run.emplace();
            run->reserve(b - a);
            for (std::size_t k = a; k < b; ++k) run->push_back({m.x(static_cast<double>(k + 1)), m.y(*values[k])});
        }
        draw_run(ctx, std::move(*run), s.color, bound, SCATTER_LINE_WIDTH);
        a = b;
    }
}

}  // namespace

void scatter(Ctx& ctx, const Chart& chart, std::span<const SeriesData> series, Box area) {
    Range x;
    Range y;
    std::vector<Range> own(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        Range xi;  // locals, so the loop keeps them in registers
        Range yi;
        each_point(series[i], [&](std::size_t, double px, double py) {
            xi.take(px);
            yi.take(py);
        });
        own[i] = xi;
        x.merge(xi);
        y.merge(yi);
    }
    if (x.empty() || y.empty()) return;
    for (std::size_t i = 0; i < series.size(); ++i) widen_for_trendlines(x, series[i], own[i]);

    const axis::Scale xs = axis::own_scale(axis::nice_scale(x.lo, x.hi, false), chart.category_axis, x.lo, x.hi);
    const axis::Scale ys = axis::own_scale(axis::nice_scale(y.lo, y.hi, false), chart.value_axis, y.lo, y.hi);
    const axis::Fmt x_fmt = axis::Fmt::make(chart.category_axis.number_format.value_or("General"));
    const std::string_view y_code = chart.value_axis.number_format ? std::string_view(*chart.value_axis.number_format)
                                    : series.empty()                ? std::string_view("General")
                                                                    : std::string_view(series.front().number_format);
    const axis::Fmt y_fmt = axis::Fmt::make(y_code);
    const Box plot = frame(ctx, area, ValAxis{x_fmt, xs}, ValAxis{y_fmt, ys}, std::nullopt, false, chart.gridlines);
    if (!std::isfinite(plot.w) || !std::isfinite(plot.h) || !(plot.w > 4) || !(plot.h > 4)) return;

    const float radius = 0.12f * std::min(plot.w, plot.h);
    const Mapping to_canvas{plot, xs, ys};
    std::vector<std::optional<Point>> canvas;  // reused by every series
    for (const SeriesData& s : series) {
        const bool lines = chart.kind != ChartKind::Bubble &&
                           (chart.kind == ChartKind::ScatterLines || s.kind == ChartKind::ScatterLines);
        const std::optional<Box> bound = s.smooth ? std::optional<Box>(plot) : std::nullopt;
        if (lines && !s.x_values && s.values.size() > MAX_MARKED_LINE) {
            index_line(ctx, s, to_canvas, bound);
            continue;
        }
        canvas.assign(s.values.size(), std::nullopt);
        each_point(s, [&](std::size_t k, double px, double py) {
            canvas[k] = Point{to_canvas.x(px), to_canvas.y(py)};
        });
        const auto markers = [&] {
            std::vector<Point> defined;
            for (const auto& p : canvas) {
                if (p) defined.push_back(*p);
            }
            draw_markers(ctx, defined, s.color);
        };
        if (chart.kind == ChartKind::Bubble) {
            bubbles(ctx, s, canvas, radius);
        } else if (lines) {
            draw_runs(ctx, canvas, s.color, bound, SCATTER_LINE_WIDTH);
            if (canvas.size() <= MAX_MARKED_LINE) markers();
        } else {
            markers();
        }
        if (!chart.data_labels || canvas.size() > MAX_LABELLED) continue;
        for (std::size_t k = 0; k < canvas.size(); ++k) {
            if (!canvas[k]) continue;
            ctx.text(y_fmt.format(*s.values[k], std::nullopt), LABEL_COLOR, 1, 2, canvas[k]->x, canvas[k]->y - 6,
                     LABEL_SIZE);
        }
    }

    std::vector<std::string> labels;
    const ToUnit to_unit = [xs, ys](double px, double py) {
        return std::pair{axis_unit(px, xs), axis_unit(py, ys)};
    };
    const ToPx to_px = [plot](double u, double v) {
        return Point{plot.x + static_cast<float>(u) * plot.w, plot.y + plot.h - static_cast<float>(v) * plot.h};
    };
    for (const SeriesData& s : series) {
        if (s.trendlines.empty()) continue;
        std::vector<XY> defined;
        each_point(s, [&](std::size_t, double px, double py) { defined.emplace_back(px, py); });
        draw_trendlines(ctx, s.trendlines, defined, to_unit, to_px, labels);
    }
    draw_trend_labels(ctx, plot, labels);
}

}  // namespace orlith_chart::render
