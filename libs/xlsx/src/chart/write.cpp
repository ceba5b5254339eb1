#include "orlith_xlsx/chart/write.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "area_look.h"
#include "kept_write.h"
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

// The group form of one series of a combo. Bars, columns, lines and areas keep their
// form; the kinds that cannot share category axes draw as a plain line or as columns.
// A series without its own kind is the first series' columns or a later one's line.
PlotGroup combo_form(std::optional<ChartKind> kind, bool first_series) {
    if (!kind || *kind == ChartKind::Combo) return first_series ? group_of(ChartKind::ColumnClustered, 0) : PLAIN_LINE;
    switch (*kind) {
        case ChartKind::Scatter:
        case ChartKind::ScatterLines:
        case ChartKind::Radar: return PLAIN_LINE;
        case ChartKind::Pie:
        case ChartKind::Doughnut:
        case ChartKind::Bubble:
        case ChartKind::Stock: return group_of(ChartKind::ColumnClustered, 0);
        default: return group_of(*kind, 0);
    }
}

// Adds the series to the group of its form on these axes, opening one when none is there yet.
void place_in_group(std::vector<Planned>& groups, PlotGroup form, std::uint32_t axis, PlacedSeries series) {
    for (Planned& planned : groups) {
        if (planned.axis == axis && planned.group == form) {
            planned.series.push_back(series);
            return;
        }
    }
    groups.push_back({form, {series}, axis, axis + 1});
}

// A combo's series in one group per form, in the order of their first series: the primary
// groups on axes 1 and 2, then the secondary ones on axes 3 and 4. Readers take the first
// group's axes as the primary ones, so without primary series an empty column group comes
// first.
std::vector<Planned> combo_groups(const Chart& chart) {
    std::vector<Planned> primary;
    std::vector<Planned> secondary;
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const auto& series = chart.series[i];
        if (series.secondary)
            place_in_group(secondary, combo_form(series.kind, false), 3, {i, &series});
        else
            place_in_group(primary, combo_form(series.kind, i == 0), 1, {i, &series});
    }
    if (primary.empty()) primary.push_back({group_of(ChartKind::ColumnClustered, 0), {}, 1, 2});
    for (Planned& planned : secondary) primary.push_back(std::move(planned));
    return primary;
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
    AxisSpec x{chart.x_title, "b", 1, 2, true, false, false, false, &chart.category_axis};
    AxisSpec y{chart.y_title, "l", 2, 1, false, false, chart.gridlines, false, &chart.value_axis};
    if (single && (kind == GroupKind::Scatter || kind == GroupKind::Bubble)) x.category = false;
    // Horizontal bars, alone or first in a combo, put their categories on the left.
    if (kind == GroupKind::Bar && groups.front().group.variant) {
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

std::string_view blanks_text(orlith_model::features::BlanksAs blanks) noexcept {
    switch (blanks) {
        case orlith_model::features::BlanksAs::Zero: return "zero";
        case orlith_model::features::BlanksAs::Span: return "span";
        default: return "gap";
    }
}

// Pies and doughnuts colour each point from the style, so their series colour alone leaves
// points to it.
bool all_colours_explicit(const Chart& chart) noexcept {
    if (chart.kind == ChartKind::Pie || chart.kind == ChartKind::Doughnut) return false;
    return std::all_of(chart.series.begin(), chart.series.end(), [](const auto& series) {
        return series.color && series.color->kind() != orlith_model::style::Color::Kind::Auto;
    });
}

// The format's style whose colours we draw: peers read our gallery's numbers as other styles.
std::optional<std::uint32_t> written_style(const Chart& chart) noexcept {
    if (!chart.format_style && all_colours_explicit(chart)) return std::nullopt;
    return orlith_model::features::drawn_format_style(chart);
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
    if (const auto style = written_style(chart)) out += "<c:style val=\"" + std::to_string(*style) + "\"/>";
    const std::string_view pivot = chart.pivot ? orlith_core::utf8::trim(*chart.pivot) : std::string_view();
    if (!pivot.empty()) out += "<c:pivotSource><c:name>" + xml::esc(pivot) + "</c:name><c:fmtId val=\"0\"/></c:pivotSource>";
    out += "<c:chart>";
    if (chart.title && !chart.title->empty()) {
        std::string look;
        if (chart.title_size) look += " sz=\"" + std::to_string(std::lround(*chart.title_size * 100)) + "\"";
        if (chart.title_bold) look += *chart.title_bold ? " b=\"1\"" : " b=\"0\"";
        out += title_xml(*chart.title, look);
        out += "<c:autoTitleDeleted val=\"0\"/>";
    } else {
        out += "<c:autoTitleDeleted val=\"1\"/>";
    }
    const auto& theme = book.theme;
    out += wall_xml("floor", chart.floor, theme) + wall_xml("sideWall", chart.side_wall, theme) +
           wall_xml("backWall", chart.back_wall, theme);
    out += "<c:plotArea><c:layout/>";
    const auto groups = plan(chart);
    for (const auto& g : groups) out += group_xml(g.group, g.series, chart, g.axis, g.second_axis, book, sheet);
    for (const auto& axis : axes(chart, groups)) out += axis_xml(axis);
    out += area_look_xml(chart.plot_area, theme);
    out += "</c:plotArea>";
    if (chart.legend != LegendPos::None)
        out += "<c:legend><c:legendPos val=\"" + std::string(legend_letter(chart.legend)) +
               "\"/><c:overlay val=\"0\"/></c:legend>";
    out += "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"";
    out += blanks_text(chart.blanks);
    out += "\"/></c:chart>";
    out += area_look_xml(chart.chart_area, theme);
    out += "</c:chartSpace>";
    if (chart.kept) return kept_part_text(*chart.kept, chart, std::move(out));
    return out;
}

}  // namespace orlith_xlsx::chart
