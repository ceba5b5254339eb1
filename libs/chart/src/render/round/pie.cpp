#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "orlith_chart/fills.h"
#include "orlith_chart/unframed.h"

namespace orlith_chart::render {
namespace {

using orlith_model::features::ChartKind;

constexpr std::size_t MAX_WEDGES = 20'000;
constexpr float MIN_SWEEP = 0.0001f;
constexpr float MIN_ARC = 9;
constexpr float FULL_SWEEP = 2 * std::numbers::pi_v<float>;

float hole_of(const orlith_model::features::Chart& chart) {
    const ChartKind kind = chart.kind;
    if (kind == ChartKind::Doughnut) return static_cast<float>(std::clamp(chart.hole_size.value_or(50), 10, 90)) / 100;
    if (kind == ChartKind::Sunburst) return 0.2f;
    return 0;
}

}  // namespace

void pie(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area) {
    const auto& values = data.series.front().values;
    const std::size_t n = std::min(values.size(), MAX_WEDGES);
    const auto size_of = [&](std::size_t i) { return values[i] ? std::abs(*values[i]) : 0.0; };
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) total += size_of(i);
    if (!std::isfinite(total) || !(total > 0)) return;

    const float cx = area.x + area.w / 2;
    const float cy = area.y + area.h / 2;
    const float r = std::min(area.w, area.h) / 2 * 0.92f;
    if (!(r >= 2)) return;
    const float inner = r * hole_of(chart);
    const float lr = inner > 0 ? (r + inner) / 2 : 0.65f * r;
    const float ring = r - inner;

    const bool categories = chart.kind == ChartKind::Sunburst;
    const bool labelled = (categories || chart.data_labels) && n <= MAX_LABELLED;
    const axis::Fmt fmt = axis::Fmt::make(data.series.front().number_format);
    std::vector<Prim::Text> labels;
    const float start = chart.kind == ChartKind::Sunburst
                            ? 0
                            : static_cast<float>(std::clamp(chart.first_slice_angle.value_or(0), 0, 360)) / 360 * FULL_SWEEP;
    // Slices are parted by a white line unless the series has no outline.
    const bool outlined = chart.series.empty() || !chart.series.front().no_outline;
    const std::optional<Stroke> outline =
        outlined ? std::optional<Stroke>(Stroke{Rgba{255, 255, 255, 255}, 1.5f}) : std::nullopt;
    float a = start;
    for (std::size_t i = 0; i < n; ++i) {
        const float sweep = static_cast<float>(size_of(i) / total) * FULL_SWEEP;
        if (sweep <= MIN_SWEEP) {
            a += sweep;
            continue;
        }
        const Rgba color = position_color(data, i);
        ctx.prims.emplace_back(Prim::Wedge{outline, cx, cy, r, inner, a,
                                           std::min(a + sweep, start + FULL_SWEEP), color});
        if (labelled) {
            std::string text = categories ? cat_label(data, i) : fmt.format(values[i].value_or(0), std::nullopt);
            const float arc = sweep * lr;
            if (arc >= MIN_ARC && ctx.width(text, LABEL_SIZE) <= std::max(arc, ring)) {
                const float m = a + sweep / 2;
                Prim::Text t;
                t.text = std::move(text);
                t.x = cx + lr * std::sin(m);
                t.y = cy - lr * std::cos(m);
                t.size = LABEL_SIZE;
                t.color = contrast_text(color);
                t.halign = 1;
                t.valign = 1;
                labels.push_back(std::move(t));
            }
        }
        a += sweep;
    }
    for (auto& t : labels) ctx.prims.emplace_back(std::move(t));
}

}  // namespace orlith_chart::render
