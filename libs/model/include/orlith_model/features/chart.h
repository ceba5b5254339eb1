#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/anchor.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/series.h"
#include "orlith_model/style/color.h"

namespace orlith_model::preserved {
// The chart part a chart was read from; the package reader defines it.
struct KeptChart;
}  // namespace orlith_model::preserved

namespace orlith_model::features {

enum class LegendPos : std::uint8_t { None, Bottom, Top, Left, Right };

// The positions' names in value order; the document writes them as tags.
inline constexpr std::string_view LEGEND_POS_NAMES[] = {"None", "Bottom", "Top", "Left", "Right"};

// The debug text: the name, "Bottom"; empty for a value outside the enumeration.
std::string_view name(LegendPos pos) noexcept;

// The own look of an area of a chart (its plot area, a wall or the floor); what is
// absent is left to the chart's style.
struct AreaLook {
    std::optional<style::Color> fill;
    std::optional<style::Color> line;
    std::optional<float> line_width;  // points
    bool no_line = false;             // no outline at all, whatever the style draws

    bool operator==(const AreaLook&) const = default;
};

// How a chart draws an empty cell among its data: a gap, zero, or a line across it.
enum class BlanksAs : std::uint8_t { Gap, Zero, Span };

inline constexpr std::string_view BLANKS_AS_NAMES[] = {"Gap", "Zero", "Span"};

// An axis's own scale and labels; what is absent is chosen from the data.
struct AxisScale {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> major_unit;
    std::optional<double> log_base;
    bool reversed = false;
    std::optional<std::string> number_format;  // the labels' code, when not the data's own

    bool operator==(const AxisScale&) const = default;
};

struct Chart {
    std::uint32_t id = 0;
    ChartKind kind = ChartKind::ColumnClustered;
    Anchor anchor;
    std::optional<std::string> title;
    // The title's text size in points and weight as a file gave them; absent: the renderer's own.
    std::optional<float> title_size;
    std::optional<bool> title_bold;
    std::vector<Series> series;  // plotting order
    LegendPos legend = LegendPos::None;
    bool data_labels = false;
    bool gridlines = false;
    std::uint32_t style = 0;  // our chart styles gallery, 1 to 16
    std::optional<std::string> x_title;
    std::optional<std::string> y_title;
    std::optional<std::string> source;  // "Sheet1!A1:D7", what the series were built from
    bool by_rows = false;               // each row of `source` is one series
    std::optional<std::string> pivot;   // "Sheet!PivotTable1" for a pivot chart
    // The style a read package gave, as the file format numbers them (1 to 48, not our
    // gallery's numbers); drawn and saved until a style of the gallery is picked.
    std::optional<std::uint32_t> format_style;
    std::optional<AreaLook> plot_area;
    std::optional<AreaLook> chart_area;  // the whole chart's background and border
    // A 3-D chart's walls and floor; drawn flat, only the back wall shows, behind the plot.
    std::optional<AreaLook> back_wall;
    std::optional<AreaLook> side_wall;
    std::optional<AreaLook> floor;
    AxisScale value_axis;     // the axis of the values; a scatter chart's vertical one
    AxisScale category_axis;  // the axis of the categories; a scatter chart's horizontal one
    std::optional<std::int32_t> gap_width;           // bars: the gap between groups, percent of a bar
    std::optional<std::int32_t> overlap;             // bars: percent of a bar, -100 to 100
    std::optional<std::int32_t> first_slice_angle;   // pies and doughnuts: degrees clockwise from the top
    std::optional<std::int32_t> hole_size;           // doughnuts: percent of the radius
    BlanksAs blanks = BlanksAs::Gap;
    // Set by the package reader: the save writes that part again, anew only where the
    // chart no longer is as read.
    std::shared_ptr<const preserved::KeptChart> kept;

    bool operator==(const Chart&) const = default;
};

// The file format's style whose colours charts made here are drawn in: the theme's accents.
inline constexpr std::uint32_t ACCENTS_FORMAT_STYLE = 2;

// The file format's style (1 to 48) whose colours the chart is drawn in.
inline std::uint32_t drawn_format_style(const Chart& chart) noexcept {
    return chart.format_style.value_or(ACCENTS_FORMAT_STYLE);
}

}  // namespace orlith_model::features
