#include "orlith_chart/fills.h"

#include "orlith_chart/render.h"

namespace orlith_chart::render {

Rgba contrast_text(Rgba fill) {
    const bool dark = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b < 150;
    return dark ? Rgba{255, 255, 255, 255} : Rgba{38, 38, 38, 255};
}

Rgba position_color(const ChartData& data, std::size_t i) {
    if (i == 0) return data.series.front().color;
    if (data.point_colors.empty()) return point_color(i);
    return data.point_colors[i % data.point_colors.size()];
}

}  // namespace orlith_chart::render
