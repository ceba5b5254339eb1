#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orlith_chart/render.h"
#include "orlith_core/num.h"

namespace orlith_chart::render {
namespace {

using Labels = std::vector<std::pair<double, std::string>>;

constexpr float LABEL_GAP = 4;
constexpr float BELOW_PLOT = 3;

float fmin(float a, float b) { return std::fmin(a, b); }

double base_value(const axis::Scale& s) { return s.min <= 0 && 0 <= s.max ? 0.0 : s.min; }

// Every k-th label where each needs `need` and a slot gives `slot`; at least 1.
std::size_t spacing(float need, float slot) {
    const double k = std::ceil(need / std::fmax(slot, 0.001f));
    return std::max<std::size_t>(1, orlith_core::num::saturating_cast<std::size_t>(k));
}

float widest(const Ctx& ctx, const Labels& labels) {
    float w = 0;
    for (const auto& [v, text] : labels) w = std::fmax(w, ctx.width(text, LABEL_SIZE));
    return w;
}

float widest(const Ctx& ctx, std::span<const std::string> labels) {
    float w = 0;
    const std::size_t n = std::min(labels.size(), MAX_MEASURED);
    for (std::size_t i = 0; i < n; ++i) w = std::fmax(w, ctx.width(labels[i], LABEL_SIZE));
    return w;
}

void line(Ctx& ctx, Point a, Point b, Rgba color) {
    Prim::Polyline p;
    p.points = {a, b};
    p.color = color;
    p.width = LINE_WIDTH;
    ctx.prims.emplace_back(std::move(p));
}

void value_x_labels(Ctx& ctx, const Box& plot, const ValAxis& x) {
    Labels labels = x.labels();
    const float lw = widest(ctx, labels) + 6;
    const std::size_t k = spacing(lw, plot.w / static_cast<float>(std::max<std::size_t>(labels.size(), 1)));
    for (std::size_t i = 0; i < labels.size(); i += k) {
        ctx.text(std::move(labels[i].second), LABEL_COLOR, 1, 0, plot.x + frac(labels[i].first, x.scale) * plot.w,
                 plot.y + plot.h + BELOW_PLOT, LABEL_SIZE);
    }
    const auto& s = x.scale;
    if (s.min <= 0 && 0 <= s.max) {
        const double span = s.max - s.min;
        const float f = std::isfinite(span) && span > 0 ? static_cast<float>(std::fmin((0 - s.min) / span, 1.5)) : 0.0f;
        const float at = plot.x + f * plot.w;
        line(ctx, {at, plot.y}, {at, plot.y + plot.h}, AXIS_COLOR);
    }
}

void category_x_labels(Ctx& ctx, const Box& plot, std::span<const std::string> labels) {
    const std::size_t n = labels.size();
    if (n == 0) return;
    const float band = plot.w / static_cast<float>(n);
    const float lw = widest(ctx, labels) + 6;
    const std::size_t every = std::min(spacing(lw, band), n);
    for (std::size_t i = 0; i < n; i += every) {
        ctx.text(ctx.fit(labels[i], LABEL_SIZE, static_cast<float>(every) * band - 2), LABEL_COLOR, 1, 0,
                 plot.x + (static_cast<float>(i) + 0.5f) * band, plot.y + plot.h + BELOW_PLOT, LABEL_SIZE);
    }
}

Box vertical(Ctx& ctx, Box area, const XAxis& x_axis, const ValAxis& y, const std::optional<ValAxis>& y2,
             bool gridlines) {
    Labels labels = y.labels();
    const float ylw = labels.empty() ? 6.0f : widest(ctx, labels) + 6;
    const float left = fmin(ylw, 0.4f * area.w);
    Labels labels2;
    float right = 4;
    const auto* x_val = std::get_if<ValAxis>(&x_axis);
    if (y2) {
        labels2 = y2->labels();
        right = fmin(labels2.empty() ? 6.0f : widest(ctx, labels2) + 6, 0.3f * area.w);
    } else if (x_val) {
        const std::string end = x_val->fmt.format(x_val->scale.max, x_val->scale.step);
        right = fmin(0.5f * ctx.width(end, LABEL_SIZE), 0.2f * area.w);
    }
    const Box plot{area.x + left, area.y + 6.3f, area.w - left - right, area.h - 18.9f - 4.0f};
    if (!drawable(plot)) return plot;

    const auto y_at = [&](double v, const axis::Scale& s) { return plot.y + plot.h - frac(v, s) * plot.h; };
    for (auto& [v, text] : labels) {
        const float at = y_at(v, y.scale);
        if (gridlines) line(ctx, {plot.x, at}, {plot.x + plot.w, at}, GRID_COLOR);
        ctx.text(std::move(text), LABEL_COLOR, 2, 1, plot.x - LABEL_GAP, at, LABEL_SIZE);
    }
    for (auto& [v, text] : labels2) {
        ctx.text(std::move(text), LABEL_COLOR, 0, 1, plot.x + plot.w + LABEL_GAP, y_at(v, y2->scale), LABEL_SIZE);
    }
    const float base = y_at(base_value(y.scale), y.scale);
    line(ctx, {plot.x, base}, {plot.x + plot.w, base}, AXIS_COLOR);
    if (x_val) {
        value_x_labels(ctx, plot, *x_val);
    } else {
        category_x_labels(ctx, plot, std::get<XAxis::Cats>(x_axis).labels);
    }
    return plot;
}

Box horizontal_frame(Ctx& ctx, Box area, const XAxis& x_axis, const ValAxis& y, bool gridlines) {
    const auto* cats = std::get_if<XAxis::Cats>(&x_axis);
    const std::span<const std::string> names = cats ? cats->labels : std::span<const std::string>();
    const float cw = names.empty() ? 6.0f : widest(ctx, names) + 6;
    const float left = fmin(cw, 0.35f * area.w);
    Labels labels = y.labels();
    const float last = labels.empty() ? 0.0f : ctx.width(labels.back().second, LABEL_SIZE);
    const float right = fmin(0.5f * last, 0.2f * area.w) + 2;
    const Box plot{area.x + left, area.y + 2, area.w - left - right, area.h - LABEL_LINE - 6};
    if (!drawable(plot)) return plot;

    const auto x_at = [&](double v) { return plot.x + frac(v, y.scale) * plot.w; };
    const float lw = widest(ctx, labels) + 6;
    const std::size_t k = spacing(lw, plot.w / static_cast<float>(std::max<std::size_t>(labels.size(), 1)));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float at = x_at(labels[i].first);
        if (gridlines) line(ctx, {at, plot.y}, {at, plot.y + plot.h}, GRID_COLOR);
        if (i % k == 0) {
            ctx.text(std::move(labels[i].second), LABEL_COLOR, 1, 0, at, plot.y + plot.h + BELOW_PLOT, LABEL_SIZE);
        }
    }
    const float base = x_at(base_value(y.scale));
    line(ctx, {base, plot.y}, {base, plot.y + plot.h}, AXIS_COLOR);
    const float band = plot.h / static_cast<float>(std::max<std::size_t>(names.size(), 1));
    const std::size_t every = spacing(LABEL_LINE, band);
    for (std::size_t i = 0; i < names.size(); i += every) {
        ctx.text(ctx.fit(names[i], LABEL_SIZE, left - 6), LABEL_COLOR, 2, 1, plot.x - LABEL_GAP,
                 plot.y + plot.h - (static_cast<float>(i) + 0.5f) * band, LABEL_SIZE);
    }
    return plot;
}

}  // namespace

Box frame(Ctx& ctx, Box area, const XAxis& x_axis, const ValAxis& y, const std::optional<ValAxis>& y2,
          bool horizontal, bool gridlines) {
    return horizontal ? horizontal_frame(ctx, area, x_axis, y, gridlines)
                      : vertical(ctx, area, x_axis, y, y2, gridlines);
}

}  // namespace orlith_chart::render
