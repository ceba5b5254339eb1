#include <algorithm>
#include <cmath>
#include <string>

#include "orlith_chart/fills.h"
#include "orlith_chart/unframed.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_BARS = 20'000;
constexpr float MIN_LABELLED_BAND = 8.099999f;

}  // namespace

void funnel(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area) {
    const SeriesData& s = data.series.front();
    const std::size_t m = std::min(std::max(data.categories.size(), s.values.size()), MAX_BARS);
    if (m == 0) return;
    const auto value_of = [&](std::size_t i) { return i < s.values.size() ? s.values[i].value_or(0) : 0.0; };
    double maxv = 0;
    for (std::size_t i = 0; i < m; ++i) maxv = std::max(maxv, std::abs(value_of(i)));
    if (!(maxv > 0)) return;

    float lw = 0;
    for (std::size_t i = 0; i < std::min(m, MAX_MEASURED); ++i)
        lw = std::max(lw, ctx.width(cat_label(data, i), LABEL_SIZE));
    lw = std::min(lw + 8, 0.35f * area.w);
    const float bar_w = area.w - lw;
    const float bar_left = area.x + lw;
    if (!std::isfinite(bar_w) || bar_w <= 4) return;

    const axis::Fmt fmt = axis::Fmt::make(s.number_format);
    const float band = area.h / static_cast<float>(m);
    const float bh = 0.85f * band;
    const bool labelled = band >= MIN_LABELLED_BAND;
    for (std::size_t i = 0; i < m; ++i) {
        const double v = value_of(i);
        const float bw = static_cast<float>(std::abs(v) / maxv) * bar_w;
        const float y = area.y + static_cast<float>(i) * band + (band - bh) / 2;
        if (bw > 0) {
            Prim::Rect r;
            r.x = bar_left + (bar_w - bw) / 2;
            r.y = y;
            r.w = bw;
            r.h = bh;
            r.fill = s.color;
            ctx.prims.emplace_back(r);
        }
        if (!labelled) continue;
        if (chart.data_labels) {
            std::string text = fmt.format(v, std::nullopt);
            const Rgba color = ctx.width(text, LABEL_SIZE) + 4 <= bw ? contrast_text(s.color) : LABEL_COLOR;
            ctx.text(std::move(text), color, 1, 1, bar_left + bar_w / 2, y + bh / 2, LABEL_SIZE);
        }
        ctx.text(ctx.fit(cat_label(data, i), LABEL_SIZE, lw - 8), LABEL_COLOR, 2, 1, bar_left - 6, y + bh / 2,
                 LABEL_SIZE);
    }
}

}  // namespace orlith_chart::render
