#pragma once

#include <cstdint>
#include <string_view>

namespace orlith_model::features {

// The chart types. Histogram to BoxWhisker are the extended kinds; Combo draws
// each series as its own kind.
enum class ChartKind : std::uint8_t {
    ColumnClustered,
    ColumnStacked,
    ColumnStacked100,
    BarClustered,
    BarStacked,
    BarStacked100,
    Line,
    LineMarkers,
    LineStacked,
    Pie,
    Doughnut,
    Area,
    AreaStacked,
    Scatter,
    ScatterLines,
    Bubble,
    Radar,
    Histogram,
    Waterfall,
    Funnel,
    Treemap,
    Sunburst,
    BoxWhisker,
    Stock,
    Combo,
};

// The kinds' names in value order; the document writes them as tags.
inline constexpr std::string_view CHART_KIND_NAMES[] = {
    "ColumnClustered", "ColumnStacked", "ColumnStacked100", "BarClustered", "BarStacked",
    "BarStacked100",   "Line",          "LineMarkers",      "LineStacked",  "Pie",
    "Doughnut",        "Area",          "AreaStacked",      "Scatter",      "ScatterLines",
    "Bubble",          "Radar",         "Histogram",        "Waterfall",    "Funnel",
    "Treemap",         "Sunburst",      "BoxWhisker",       "Stock",        "Combo",
};

// The debug text: the name, "ColumnClustered"; empty for a value outside the enumeration.
std::string_view name(ChartKind kind) noexcept;

}  // namespace orlith_model::features
