#pragma once

#include <string_view>

#include "orlith_model/features/chart_kind.h"

// The six extended chart kinds and what each fixes in the part.
namespace orlith_xlsx::chartex {

struct Layout {
    orlith_model::features::ChartKind kind;
    std::string_view layout_id;
    std::string_view dimension;  // type of the values' numDim
    std::string_view gap_width;  // of the category axis; empty for a chart without axes
    bool value_axis;
    std::string_view layout_properties;  // the whole layoutPr element, or empty
};

inline constexpr Layout LAYOUTS[] = {
    {orlith_model::features::ChartKind::Histogram, "clusteredColumn", "val", "0", true,
     "<cx:layoutPr><cx:binning intervalClosed=\"r\"/></cx:layoutPr>"},
    {orlith_model::features::ChartKind::Waterfall, "waterfall", "val", "0.5", true, ""},
    {orlith_model::features::ChartKind::Funnel, "funnel", "val", "0.06", false, ""},
    {orlith_model::features::ChartKind::Treemap, "treemap", "size", "", false,
     "<cx:layoutPr><cx:parentLabelLayout val=\"overlapping\"/></cx:layoutPr>"},
    {orlith_model::features::ChartKind::Sunburst, "sunburst", "size", "", false, ""},
    {orlith_model::features::ChartKind::BoxWhisker, "boxWhisker", "val", "1", true,
     "<cx:layoutPr><cx:visibility meanLine=\"0\" meanMarker=\"1\" nonoutliers=\"0\" outliers=\"1\"/>"
     "<cx:statistics quartileMethod=\"exclusive\"/></cx:layoutPr>"},
};

// The kind's layout; the drawing writer passes only these six kinds, any other is
// written as a histogram.
inline const Layout& layout_of(orlith_model::features::ChartKind kind) noexcept {
    for (const auto& layout : LAYOUTS) {
        if (layout.kind == kind) return layout;
    }
    return LAYOUTS[0];
}

// The layout of a series' layoutId; none for one outside the table.
inline const Layout* layout_named(std::string_view layout_id) noexcept {
    for (const auto& layout : LAYOUTS) {
        if (layout.layout_id == layout_id) return &layout;
    }
    return nullptr;
}

}  // namespace orlith_xlsx::chartex
