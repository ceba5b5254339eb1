#pragma once

// The document forms of charts, their series and trendlines (json::to_text,
// json::from_text and the in-memory values of orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/series.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::ChartKind> {
    static constexpr std::string_view tags[] = {
        "ColumnClustered", "ColumnStacked", "ColumnStacked100", "BarClustered", "BarStacked",
        "BarStacked100",   "Line",          "LineMarkers",      "LineStacked",  "Pie",
        "Doughnut",        "Area",          "AreaStacked",      "Scatter",      "ScatterLines",
        "Bubble",          "Radar",         "Histogram",        "Waterfall",    "Funnel",
        "Treemap",         "Sunburst",      "BoxWhisker",       "Stock",        "Combo",
    };
};

template <>
struct Enum<orlith_model::features::LegendPos> {
    static constexpr std::string_view tags[] = {"None", "Bottom", "Top", "Left", "Right"};
};

template <>
struct Enum<orlith_model::features::LineDash> {
    static constexpr std::string_view tags[] = {
        "Solid",        "Dot",     "Dash",   "LgDash",     "DashDot",       "LgDashDot",
        "LgDashDotDot", "SysDash", "SysDot", "SysDashDot", "SysDashDotDot",
    };
};

// "Linear", ... or {"Polynomial": order} and {"MovingAverage": period}.
template <>
struct Codec<orlith_model::features::TrendlineKind> {
    static void write(Sink& sink, const orlith_model::features::TrendlineKind& kind);
    static void read(Source& source, orlith_model::features::TrendlineKind& kind);
};

// A non-finite forward or backward extension is written as 0.0.
template <>
struct Codec<orlith_model::features::Trendline> {
    static void write(Sink& sink, const orlith_model::features::Trendline& trendline);
    static void read(Source& source, orlith_model::features::Trendline& trendline);
};

template <>
struct Codec<orlith_model::features::Series> {
    static void write(Sink& sink, const orlith_model::features::Series& series);
    static void read(Source& source, orlith_model::features::Series& series);
};

template <>
struct Codec<orlith_model::features::Chart> {
    static void write(Sink& sink, const orlith_model::features::Chart& chart);
    static void read(Source& source, orlith_model::features::Chart& chart);
};

}  // namespace orlith_core::json
