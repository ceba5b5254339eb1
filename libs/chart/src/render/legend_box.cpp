#include <algorithm>
#include <cmath>
#include <vector>

#include "orlith_core/num.h"
#include "render/layout.h"

namespace orlith_chart::render {
namespace {

using orlith_model::features::LegendPos;

constexpr float TEXT_SIZE = 9;
constexpr float ROW = 14.400001f;
constexpr float GAP = 11.7f;
constexpr float MIDDLE = 7.2000003f;

float allowance(Swatch s) { return s == Swatch::Square ? 11.2f : 18.4f; }

std::size_t floor_count(float v) {
    return std::max<std::size_t>(1, orlith_core::num::saturating_cast<std::size_t>(std::floor(double(v))));
}

struct LegendItem {
    const LegendEntry* entry;
    float width;
};

void draw_item(Ctx& ctx, const LegendEntry& e, float x, float yc, float room) {
    const float a = allowance(e.swatch);
    draw_swatch(ctx, e.swatch, e.color, x, yc);
    ctx.text(ctx.fit(e.text, TEXT_SIZE, std::max(room - a, 0.0f) + 0.5f), LABEL_COLOR, 0, 1, x + a, yc, TEXT_SIZE);
}

void rows(Ctx& ctx, const std::vector<LegendEntry>& entries, Layout& box, bool bottom) {
    const std::size_t max_rows = floor_count(0.3f * box.h / ROW);
    std::vector<std::vector<LegendItem>> placed;
    std::vector<float> widths;
    for (const LegendEntry& e : entries) {
        const float w = std::min(ctx.width(e.text, TEXT_SIZE) + allowance(e.swatch), box.w);
        if (!placed.empty() && widths.back() + GAP + w <= box.w) {
            placed.back().push_back({&e, w});
            widths.back() += GAP + w;
            continue;
        }
        if (placed.size() == max_rows) break;
        placed.push_back({{&e, w}});
        widths.push_back(w);
    }
    const float height = static_cast<float>(placed.size()) * ROW;
    const float y0 = bottom ? box.top + box.h - height : box.top;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        float x = box.left + std::max(box.w - widths[k], 0.0f) * 0.5f;
        const float yc = y0 + static_cast<float>(k) * ROW + MIDDLE;
        for (const LegendItem& item : placed[k]) {
            draw_item(ctx, *item.entry, x, yc, item.width);
            x += item.width + GAP;
        }
    }
    const float block = height + 4;
    box.h -= block;
    if (!bottom) box.top += block;
}

void column(Ctx& ctx, const std::vector<LegendEntry>& entries, Layout& box, bool right) {
    float widest = 0;
    for (const LegendEntry& e : entries) widest = std::max(widest, ctx.width(e.text, TEXT_SIZE) + allowance(e.swatch));
    const float col = std::min(widest, 0.35f * box.w);
    const std::size_t count = std::min(entries.size(), floor_count(box.h / ROW));
    const float offset = std::max(box.h - static_cast<float>(count) * ROW, 0.0f) * 0.5f;
    const float x0 = right ? box.left + box.w - col : box.left;
    for (std::size_t k = 0; k < count; ++k) {
        draw_item(ctx, entries[k], x0, box.top + offset + static_cast<float>(k) * ROW + MIDDLE, col);
    }
    const float block = col + 8;
    box.w -= block;
    if (!right) box.left += block;
}

}  // namespace

void draw_legend(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Layout& box) {
    const bool roomy = std::isfinite(box.w) && std::isfinite(box.h) && box.w > 4 && box.h > 4;
    if (!roomy || chart.legend == LegendPos::None) return;
    const std::vector<LegendEntry> entries = legend_entries(chart, data);
    if (entries.empty()) return;
    switch (chart.legend) {
    case LegendPos::Bottom: rows(ctx, entries, box, true); return;
    case LegendPos::Top: rows(ctx, entries, box, false); return;
    case LegendPos::Left: column(ctx, entries, box, false); return;
    case LegendPos::Right: column(ctx, entries, box, true); return;
    case LegendPos::None: return;
    }
}

}  // namespace orlith_chart::render
