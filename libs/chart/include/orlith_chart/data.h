#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "orlith_chart/prim.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/series.h"
#include "orlith_model/style/color.h"

namespace orlith_chart {

// The most series a chart resolves and draws, and the most trendlines of one series.
inline constexpr std::size_t MAX_SERIES = 255;
inline constexpr std::size_t MAX_TRENDLINES = 16;

// A model trendline with its colour resolved.
struct TrendlineData {
    orlith_model::features::TrendlineKind kind;
    std::optional<std::string> name;
    double forward = 0;
    double backward = 0;
    std::optional<double> intercept;
    bool display_equation = false;
    bool display_r_squared = false;
    std::optional<orlith_model::style::Color> model_color;
    Rgba color;
    std::optional<float> width;
    std::optional<orlith_model::features::LineDash> dash;

    bool operator==(const TrendlineData&) const = default;
};

struct SeriesData {
    std::string name;                    // never empty after resolve
    std::vector<std::optional<double>> values;  // absent where the source is not a finite number
    std::optional<std::vector<std::optional<double>>> x_values;
    std::optional<std::vector<std::optional<double>>> bubble_sizes;
    Rgba color;
    orlith_model::features::ChartKind kind = orlith_model::features::ChartKind::ColumnClustered;
    bool secondary = false;
    bool smooth = false;
    std::string number_format = "General";
    std::vector<TrendlineData> trendlines;  // at most MAX_TRENDLINES

    bool operator==(const SeriesData&) const = default;
};

// A chart resolved against its workbook; render reads it and never changes it.
struct ChartData {
    std::vector<std::string> categories;
    std::vector<SeriesData> series;
    std::vector<Rgba> point_colors;  // for kinds that colour each point; at most 36
    // The first series' own point fills by point index, over point_colors.
    std::vector<std::optional<Rgba>> point_fills;
    // The plot area's own fill (else the back wall's) and outline, drawn behind the plot.
    std::optional<Rgba> plot_fill;
    std::optional<Stroke> plot_outline;
    // The whole chart's own fill and border; none: white, and the style's light grey
    // border unless the file said "no line".
    std::optional<Rgba> chart_fill;
    std::optional<Stroke> chart_outline;
    bool chart_no_line = false;

    bool operator==(const ChartData&) const = default;
};

}  // namespace orlith_chart
