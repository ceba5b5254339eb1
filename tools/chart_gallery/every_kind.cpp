#include "every_kind.h"

#include <algorithm>
#include <string>

#include "orlith_chart/render.h"

using orlith_chart::ChartData;
using orlith_chart::SeriesData;
using orlith_chart::testing::ReferenceChart;
using orlith_model::features::CHART_KIND_NAMES;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;

namespace {

// Open, high, low and close of six days, so that the stock chart reads them as prices too.
ChartData prices() {
    ChartData data;
    data.categories = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const double open[] = {20, 22, 21, 24, 23, 26};
    const double close[] = {22, 21, 24, 23, 26, 25};
    const char* names[] = {"Open", "High", "Low", "Close"};
    for (std::size_t s = 0; s < 4; ++s) {
        SeriesData series;
        series.name = names[s];
        series.color = orlith_chart::render::point_color(s);
        for (std::size_t i = 0; i < 6; ++i) {
            const double hi = std::max(open[i], close[i]) + 1.5;
            const double lo = std::min(open[i], close[i]) - 1.5;
            const double v[] = {open[i], hi, lo, close[i]};
            series.values.emplace_back(v[s]);
        }
        data.series.push_back(std::move(series));
    }
    return data;
}

}  // namespace

std::vector<ReferenceChart> every_kind() {
    std::vector<ReferenceChart> out;
    for (std::size_t k = 0; k < std::size(CHART_KIND_NAMES); ++k) {
        ReferenceChart r{"kind_" + std::string(CHART_KIND_NAMES[k]), {}, prices(), 360, 240};
        r.chart.kind = static_cast<ChartKind>(k);
        r.chart.legend = LegendPos::Bottom;
        r.chart.gridlines = true;
        r.chart.title = std::string(CHART_KIND_NAMES[k]);
        for (SeriesData& s : r.data.series) s.kind = r.chart.kind == ChartKind::Combo ? ChartKind::Line : r.chart.kind;
        if (r.chart.kind == ChartKind::Combo) r.data.series.front().kind = ChartKind::ColumnClustered;
        out.push_back(std::move(r));
    }
    return out;
}
