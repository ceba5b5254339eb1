#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_chart/data.h"
#include "orlith_model/features/chart.h"
#include "orlith_ui/gui/rgba.h"

// What the Format Chart pane shows, worked out apart from drawing.
namespace orlith_ui::panes {

// The legend button drawn selected: the chart's legend position, lower case.
std::string legend_selected(const orlith_model::features::Chart& chart);

struct SeriesRow {
    gui::Rgba color;
    std::string name;
    std::string values;
};
// One row per series of the chart; series the resolved data lacks are grey and numbered.
std::vector<SeriesRow> series_rows(const orlith_model::features::Chart& chart, const orlith_chart::ChartData& resolved);

// What the size fields do in one frame: a size to send, and the draft to keep.
struct SizeStep {
    std::optional<std::pair<float, float>> send;
    std::optional<std::pair<float, float>> draft;
};
// `ended`: a drag ended or a field lost the focus this frame; `active`: a field is dragged or focused.
SizeStep size_step(std::pair<float, float> values, bool ended, bool active, bool escape);

}  // namespace orlith_ui::panes
