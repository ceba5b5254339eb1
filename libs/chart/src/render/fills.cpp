#include "orlith_chart/fills.h"

#include <array>

#include "orlith_chart/render.h"

namespace orlith_chart::render {
namespace {

// point_color repeats every 6 accents × 6 tints; building a theme per point would
// dominate a pie of 20,000 wedges.
constexpr std::size_t COLOR_CYCLE = 36;

const std::array<Rgba, COLOR_CYCLE>& default_cycle() {
    static const std::array<Rgba, COLOR_CYCLE> cycle = [] {
        std::array<Rgba, COLOR_CYCLE> out{};
        for (std::size_t i = 0; i < COLOR_CYCLE; ++i) out[i] = point_color(i);
        return out;
    }();
    return cycle;
}

}  // namespace

Rgba contrast_text(Rgba fill) {
    const bool dark = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b < 150;
    return dark ? Rgba{255, 255, 255, 255} : Rgba{38, 38, 38, 255};
}

Rgba position_color(const ChartData& data, std::size_t i) {
    if (i < data.point_fills.size() && data.point_fills[i]) return *data.point_fills[i];
    if (i == 0) return data.series.front().color;
    if (data.point_colors.empty()) return default_cycle()[i % COLOR_CYCLE];
    return data.point_colors[i % data.point_colors.size()];
}

}  // namespace orlith_chart::render
