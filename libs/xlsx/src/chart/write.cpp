#include "orlith_xlsx/chart/write.h"

#include "orlith_core/utf8.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "write_parts.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;

struct Planned {
    PlotGroup group;
    std::vector<PlacedSeries> series;
    std::uint32_t axis = 1;
    std::uint32_t second_axis = 2;
};

constexpr PlotGroup PLAIN_LINE{GroupKind::Line, false, false, {}};

// The group of a chart of one kind; the extended kinds and Combo fall to clustered columns.
PlotGroup group_of(ChartKind kind, std::size_t series_count) {
    switch (kind) {
        case ChartKind::ColumnStacked: return {GroupKind::Bar, false, false, "stacked"};
        case ChartKind::ColumnStacked100: return {GroupKind::Bar, false, false, "percentStacked"};
        case ChartKind::BarClustered: return {GroupKind::Bar, true, false, "clustered"};
        case ChartKind::BarStacked: return {GroupKind::Bar, true, false, "stacked"};
        case ChartKind::BarStacked100: return {GroupKind::Bar, true, false, "percentStacked"};
        case ChartKind::Line: return PLAIN_LINE;
        case ChartKind::LineMarkers: return {GroupKind::Line, false, true, {}};
        case ChartKind::LineStacked: return {GroupKind::Line, true, false, {}};
        case ChartKind::Pie: return {GroupKind::Pie, false, false, {}};
        case ChartKind::Doughnut: return {GroupKind::Doughnut, false, false, {}};
        case ChartKind::Area: return {GroupKind::Area, false, false, {}};
        case ChartKind::AreaStacked: return {GroupKind::Area, true, false, {}};
        case ChartKind::Scatter: return {GroupKind::Scatter, false, false, {}};
        case ChartKind::ScatterLines: return {GroupKind::Scatter, true, false, {}};
        case ChartKind::Bubble: return {GroupKind::Bubble, false, false, {}};
        case ChartKind::Radar: return {GroupKind::Radar, false, false, {}};
        // Other programs draw a stock chart from high, low and close, with or without open.
        case ChartKind::Stock:
            return series_count == 3 || series_count == 4 ? PlotGroup{GroupKind::Stock, false, false, {}} : PLAIN_LINE;
        default: return {GroupKind::Bar, false, false, "clustered"};
    }
}

bool drawn_as_line(ChartKind kind) noexcept {
    switch (kind) {
        case ChartKind::Line:
        case ChartKind::LineMarkers:
        case ChartKind::LineStacked:
        case ChartKind::Area:
        case ChartKind::AreaStacked:
        case ChartKind::Scatter:
        case ChartKind::ScatterLines:
        case ChartKind::Radar: return true;
        default: return false;
    }
}

// The secondary group takes its form from its first series: bars keep their form, the
// kinds a combo cannot mix with bars become a plain line.
PlotGroup secondary_group(std::optional<ChartKind> kind) {
    if (!kind || (*kind >= ChartKind::Line && *kind <= ChartKind::Radar) || *kind == ChartKind::Stock)
        return PLAIN_LINE;
    return group_of(*kind, 0);
}

// A combo's series in up to three groups: columns, lines on the same axes, and the
// secondary series on axes 3 and 4. A series without its own kind follows the first.
// Readers take the first group's axes as the primary ones, so without primary series an
// empty column group comes first.
std::vector<Planned> combo_groups(const Chart& chart) {
    Planned columns{group_of(ChartKind::ColumnClustered, 0), {}, 1, 2};
    Planned lines{PLAIN_LINE, {}, 1, 2};
    Planned secondary{PLAIN_LINE, {}, 3, 4};
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const auto& series = chart.series[i];
        const bool own_kind = series.kind && *series.kind != ChartKind::Combo;
        if (series.secondary) {
            secondary.series.emplace_back(i, &series);
        } else if (own_kind ? drawn_as_line(*series.kind) : i > 0) {
            lines.series.emplace_back(i, &series);
        } else {
            columns.series.emplace_back(i, &series);
        }
    }
    std::vector<Planned> groups;
    if (!columns.series.empty() || lines.series.empty()) groups.push_back(std::move(columns));
    if (!lines.series.empty()) groups.push_back(std::move(lines));
    if (!secondary.series.empty()) {
        secondary.group = secondary_group(secondary.series.front().second->kind);
        groups.push_back(std::move(secondary));
    }
    return groups;
}

std::vector<Planned> plan(const Chart& chart) {
    if (chart.kind == ChartKind::Combo) return combo_groups(chart);
    Planned one{group_of(chart.kind, chart.series.size()), {}, 1, 2};
    for (std::size_t i = 0; i < chart.series.size(); ++i) one.series.emplace_back(i, &chart.series[i]);
    return {std::move(one)};
}

std::vector<AxisSpec> axes(const Chart& chart, const std::vector<Planned>& groups) {
    const GroupKind kind = groups.front().group.kind;
    const bool single = chart.kind != ChartKind::Combo;
    if (single && (kind == GroupKind::Pie || kind == GroupKind::Doughnut)) return {};
    AxisSpec x{chart.x_title, "b", 1, 2, true, false, false, false};
    AxisSpec y{chart.y_title, "l", 2, 1, false, false, chart.gridlines, false};
    if (single && (kind == GroupKind::Scatter || kind == GroupKind::Bubble)) x.category = false;
    if (single && kind == GroupKind::Bar && groups.front().group.variant) {
        x.position = "l";
        y.position = "b";
    }
    std::vector<AxisSpec> out{x, y};
    if (groups.back().axis == 3) {
        out.push_back({std::nullopt, "b", 3, 4, true, true, false, false});
        out.push_back({std::nullopt, "r", 4, 3, false, false, false, true});
    }
    return out;
}

std::string_view legend_letter(LegendPos pos) noexcept {
    switch (pos) {
        case LegendPos::Bottom: return "b";
        case LegendPos::Top: return "t";
        case LegendPos::Left: return "l";
        default: return "r";
    }
}

}  // namespace

std::string write_chart(const orlith_model::workbook::Workbook& book, std::size_t sheet, const Chart& chart) {
    std::string out(xml::DECLARATION);
    out += "<c:chartSpace xmlns:c=\"";
    out += write::uri::CHART;
    out += "\" xmlns:a=\"";
    out += write::uri::DRAWINGML_MAIN;
    out += "\" xmlns:r=\"";
    out += write::uri::RELATIONSHIPS;
    out += "\"><c:roundedCorners val=\"0\"/>";
    if (chart.style >= 1 && chart.style <= 48) out += "<c:style val=\"" + std::to_string(chart.style) + "\"/>";
    const std::string_view pivot = chart.pivot ? orlith_core::utf8::trim(*chart.pivot) : std::string_view();
    if (!pivot.empty()) out += "<c:pivotSource><c:name>" + xml::esc(pivot) + "</c:name><c:fmtId val=\"0\"/></c:pivotSource>";
    out += "<c:chart>";
    if (chart.title && !chart.title->empty()) {
        out += title_xml(*chart.title);
        out += "<c:autoTitleDeleted val=\"0\"/>";
    } else {
        out += "<c:autoTitleDeleted val=\"1\"/>";
    }
    out += "<c:plotArea><c:layout/>";
    const auto groups = plan(chart);
    for (const auto& g : groups) out += group_xml(g.group, g.series, chart.data_labels, g.axis, g.second_axis, book, sheet);
    for (const auto& axis : axes(chart, groups)) out += axis_xml(axis);
    out += "</c:plotArea>";
    if (chart.legend != LegendPos::None)
        out += "<c:legend><c:legendPos val=\"" + std::string(legend_letter(chart.legend)) +
               "\"/><c:overlay val=\"0\"/></c:legend>";
    out += "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart></c:chartSpace>";
    return out;
}

}  // namespace orlith_xlsx::chart
