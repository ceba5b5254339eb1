#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

// The pieces of a chart part, each one element as text.
namespace orlith_xlsx::chart {

enum class GroupKind : std::uint8_t { Bar, Line, Pie, Doughnut, Area, Scatter, Bubble, Radar, Stock };

// One plot group to write.
struct PlotGroup {
    GroupKind kind = GroupKind::Bar;
    // Bar: horizontal bars; Line and Area: stacked; Scatter: series drawn with lines.
    bool variant = false;
    bool markers = false;  // Line: series keep their default markers
    std::string_view grouping = "clustered";  // Bar: "clustered", "stacked" or "percentStacked"

    bool operator==(const PlotGroup&) const = default;
};

// One axis to write.
struct AxisSpec {
    std::optional<std::string> title;
    std::string_view position = "b";  // axPos: "b", "l" or "r"
    std::uint32_t id = 1;
    std::uint32_t cross = 2;  // id of the crossing axis
    bool category = true;     // catAx, else valAx
    bool deleted = false;
    bool gridlines = false;
    bool crosses_at_max = false;
    const orlith_model::features::AxisScale* scale = nullptr;  // the chart's own settings, if any
};

// A series with its place in the chart's series list.
using PlacedSeries = std::pair<std::size_t, const orlith_model::features::Series*>;

// The group's settings (data labels, gaps, slice angle, hole) come from the chart.
std::string group_xml(const PlotGroup& group, const std::vector<PlacedSeries>& series,
                      const orlith_model::features::Chart& chart,
                      std::uint32_t axis_id, std::uint32_t second_axis_id, const orlith_model::workbook::Workbook& book,
                      std::size_t sheet);

std::string series_xml(const orlith_model::features::Series& series, std::size_t position, const PlotGroup& group,
                       const orlith_model::workbook::Workbook& book, std::size_t sheet);

std::string trendline_xml(const orlith_model::features::Trendline& trendline,
                          const orlith_model::workbook::Workbook& book);

std::string axis_xml(const AxisSpec& axis);

// Each line of the text one paragraph.
// A title of the text; `look` gives its run defaults (` sz="1400" b="1"`), empty for none.
std::string title_xml(std::string_view text, std::string_view look = {});

}  // namespace orlith_xlsx::chart
