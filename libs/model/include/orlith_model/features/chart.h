#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/anchor.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/series.h"

namespace orlith_model::features {

enum class LegendPos : std::uint8_t { None, Bottom, Top, Left, Right };

// The positions' names in value order; the document writes them as tags.
inline constexpr std::string_view LEGEND_POS_NAMES[] = {"None", "Bottom", "Top", "Left", "Right"};

// The debug text: the name, "Bottom"; empty for a value outside the enumeration.
std::string_view name(LegendPos pos) noexcept;

struct Chart {
    std::uint32_t id = 0;
    ChartKind kind = ChartKind::ColumnClustered;
    Anchor anchor;
    std::optional<std::string> title;
    std::vector<Series> series;  // plotting order
    LegendPos legend = LegendPos::None;
    bool data_labels = false;
    bool gridlines = false;
    std::uint32_t style = 0;
    std::optional<std::string> x_title;
    std::optional<std::string> y_title;
    std::optional<std::string> source;  // "Sheet1!A1:D7", what the series were built from
    bool by_rows = false;               // each row of `source` is one series
    std::optional<std::string> pivot;   // "Sheet!PivotTable1" for a pivot chart

    bool operator==(const Chart&) const = default;
};

}  // namespace orlith_model::features
