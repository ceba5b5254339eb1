#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/anchor.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/series.h"
#include "orlith_model/style/color.h"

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

    bool operator==(const AreaLook&) const = default;
};

struct Chart {
    std::uint32_t id = 0;
    ChartKind kind = ChartKind::ColumnClustered;
    Anchor anchor;
    std::optional<std::string> title;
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
    // A 3-D chart's walls and floor; drawn flat, only the back wall shows, behind the plot.
    std::optional<AreaLook> back_wall;
    std::optional<AreaLook> side_wall;
    std::optional<AreaLook> floor;

    bool operator==(const Chart&) const = default;
};

// The file format's style whose colours charts made here are drawn in: the theme's accents.
inline constexpr std::uint32_t ACCENTS_FORMAT_STYLE = 2;

// The file format's style (1 to 48) whose colours the chart is drawn in.
inline std::uint32_t drawn_format_style(const Chart& chart) noexcept {
    return chart.format_style.value_or(ACCENTS_FORMAT_STYLE);
}

}  // namespace orlith_model::features
