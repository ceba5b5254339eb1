/*
 * Turns a chart model into plain values for its settings: the legend position as a lower-case
 * word, one row per series, and the two optional values of a size edit. The functions keep no
 * state and draw nothing.
 */
#include <algorithm>
#include <cctype>

#include "orlith_ui/panes/format_chart.h"

namespace orlith_ui::panes {

std::string legend_selected(const orlith_model::features::Chart& chart) {
    std::string name(orlith_model::features::LEGEND_POS_NAMES[static_cast<std::size_t>(chart.legend)]);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::vector<SeriesRow> series_rows(const orlith_model::features::Chart& chart,
                                   const orlith_chart::ChartData& resolved) {
    std::vector<SeriesRow> rows;
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        // Gray and a numbered name stand in where the resolved data has fewer series than the
        // model: index 0 with nothing resolved is "Series 1".
        SeriesRow row{gui::Rgba::opaque(0xA0A0A0), "Series " + std::to_string(i + 1), chart.series[i].values};
        if (i < resolved.series.size()) {
            const auto& c = resolved.series[i].color;
            row.color = gui::Rgba{c.r, c.g, c.b, 255};
            row.name = resolved.series[i].name;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

SizeStep size_step(std::pair<float, float> values, bool ended, bool active, bool escape) {
    // The end is tested before `active`. Escape leaves both values empty, another end fills just
    // the first.
    if (ended) return {escape ? std::nullopt : std::optional(values), std::nullopt};
    if (active) return {std::nullopt, values};
    return {};
}

}  // namespace orlith_ui::panes
