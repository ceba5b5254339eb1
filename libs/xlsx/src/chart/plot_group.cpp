#include "plot_group.h"

#include <string_view>

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::ChartKind;

enum class Grouping { Standard, Stacked, PercentStacked };

Grouping grouping(const xml::El& group) noexcept {
    const auto* el = group.child("grouping");
    const auto val = el ? el->attr("val") : std::nullopt;
    if (val == "stacked") return Grouping::Stacked;
    if (val == "percentStacked") return Grouping::PercentStacked;
    return Grouping::Standard;
}

ChartKind bar_kind(const xml::El& group) noexcept {
    const auto* dir = group.child("barDir");
    const bool horizontal = dir && dir->attr("val") == "bar";
    switch (grouping(group)) {
        case Grouping::Stacked: return horizontal ? ChartKind::BarStacked : ChartKind::ColumnStacked;
        case Grouping::PercentStacked: return horizontal ? ChartKind::BarStacked100 : ChartKind::ColumnStacked100;
        case Grouping::Standard: break;
    }
    return horizontal ? ChartKind::BarClustered : ChartKind::ColumnClustered;
}

bool symbol_none(const xml::El& series) noexcept {
    const auto* symbol = series.path({"marker", "symbol"});
    return symbol && symbol->attr("val") == "none";
}

// Markers show unless the group turns them off or every series hides its symbol.
ChartKind line_kind(const xml::El& group) noexcept {
    if (grouping(group) != Grouping::Standard) return ChartKind::LineStacked;
    if (group.children.empty()) return ChartKind::LineMarkers;
    const auto* marker = group.child("marker");
    const bool flag = !marker || !marker->attr("val") || marker->attr_bool("val") == true;
    bool any_series = false;
    for (const auto& series : group.kids("ser")) {
        any_series = true;
        if (!symbol_none(series)) return flag ? ChartKind::LineMarkers : ChartKind::Line;
    }
    return any_series || !flag ? ChartKind::Line : ChartKind::LineMarkers;
}

bool drawn_with_line(const xml::El& series) noexcept {
    const auto* line = series.path({"spPr", "ln"});
    return !line || !line->child("noFill");
}

ChartKind scatter_kind(const xml::El& group) noexcept {
    const auto* style = group.child("scatterStyle");
    if (style && style->attr("val") == "marker") return ChartKind::Scatter;
    bool any_series = false;
    for (const auto& series : group.kids("ser")) {
        if (drawn_with_line(series)) return ChartKind::ScatterLines;
        any_series = true;
    }
    return any_series ? ChartKind::Scatter : ChartKind::ScatterLines;
}

}  // namespace

namespace {

bool axis_at(const xml::El& axis, std::string_view a, std::string_view b) noexcept {
    const auto* position = axis.child("axPos");
    const auto val = position ? position->attr("val") : std::nullopt;
    return val == a || val == b;
}

}  // namespace

std::pair<const xml::El*, const xml::El*> chosen_axes(const xml::El& plot_area, ChartKind first_kind) noexcept {
    const xml::El* horizontal = nullptr;
    const xml::El* vertical = nullptr;
    const bool two_value_axes =
        first_kind == ChartKind::Scatter || first_kind == ChartKind::ScatterLines || first_kind == ChartKind::Bubble;
    for (const auto& axis : plot_area.kids("valAx")) {
        if (!two_value_axes) {
            if (!vertical) vertical = &axis;
            continue;
        }
        if (!horizontal && axis_at(axis, "b", "t")) horizontal = &axis;
        if (!vertical && axis_at(axis, "l", "r")) vertical = &axis;
    }
    if (!two_value_axes) {
        horizontal = plot_area.child("catAx");
        if (!horizontal) horizontal = plot_area.child("dateAx");
    }
    return {horizontal, vertical};
}

std::optional<ChartKind> plot_group_kind(const xml::El& group) noexcept {
    const std::string_view name = group.name;
    if (name == "barChart" || name == "bar3DChart") return bar_kind(group);
    if (name == "lineChart" || name == "line3DChart") return line_kind(group);
    if (name == "pieChart" || name == "pie3DChart" || name == "ofPieChart") return ChartKind::Pie;
    if (name == "doughnutChart") return ChartKind::Doughnut;
    if (name == "areaChart" || name == "area3DChart") {
        return grouping(group) == Grouping::Standard ? ChartKind::Area : ChartKind::AreaStacked;
    }
    if (name == "scatterChart") return scatter_kind(group);
    if (name == "bubbleChart") return ChartKind::Bubble;
    if (name == "radarChart") return ChartKind::Radar;
    if (name == "stockChart") return ChartKind::Stock;
    return std::nullopt;
}

}  // namespace orlith_xlsx::chart
