#include "orlith_xlsx/chart/read.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"
#include "orlith_xlsx/drawing/dml_color.h"
#include "area_look.h"
#include "plot_group.h"
#include "read_settings.h"
#include "ref_text.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::style::Color;
using orlith_model::style::Theme;

constexpr std::uint32_t FORMAT_LAST_STYLE = 48;
constexpr std::uint32_t GALLERY_DEFAULT_STYLE = 1;

struct Group {
    const xml::El* el;
    ChartKind kind;
    std::vector<std::string_view> axis_ids;  // the val texts of its axId children
};

std::vector<std::string_view> axis_ids(const xml::El& group) {
    std::vector<std::string_view> ids;
    for (const auto& id : group.kids("axId")) {
        if (const auto val = id.attr("val")) ids.push_back(*val);
    }
    return ids;
}

std::optional<std::string> series_name(const xml::El& series) {
    const auto* tx = series.child("tx");
    if (!tx) return std::nullopt;
    if (const auto* f = tx->path({"strRef", "f"})) {
        // A name that is no formula, as another program's pivot chart writes it, is its cached text.
        const auto* cached = tx->path({"strRef", "strCache", "pt", "v"});
        std::string text = ref_text(f->text);
        if (!cached || orlith_formula::parser::parse_syntax(text)) return text;
        return cached->text;
    }
    if (const auto* v = tx->child("v")) {
        // Text that reads as a reference keeps its quotes, so it is written back as text.
        if (!names_a_reference(v->text)) return v->text;
        std::string quoted = "\"";
        for (const char c : v->text) quoted.append(c == '"' ? 2 : 1, c);
        return quoted + '"';
    }
    return std::nullopt;
}

std::optional<drawing::DmlColor> fill_color(const xml::El* fill) {
    return fill ? drawing::dml_color_with_mods(*fill) : std::nullopt;
}

// The shape's fill, then its outline, then the marker's fill: the first readable wins.
std::optional<drawing::DmlColor> series_color(const xml::El& series) {
    const auto* shape = series.child("spPr");
    if (shape) {
        if (auto color = fill_color(shape->child("solidFill"))) return color;
        if (auto color = fill_color(shape->path({"ln", "solidFill"}))) return color;
    }
    return fill_color(series.path({"marker", "spPr", "solidFill"}));
}

Series read_series(const xml::El& ser, const Theme& theme) {
    Series out;
    out.name = series_name(ser);
    if (auto color = series_color(ser)) {
        out.color = color->color;
        out.color_mods = std::move(color->mods);
    }
    out.categories = data_ref(ser.child("cat"));
    if (!out.categories) out.categories = data_ref(ser.child("xVal"));
    auto values = data_ref(ser.child("val"));
    if (!values) values = data_ref(ser.child("yVal"));
    out.values = std::move(values).value_or("");
    out.bubble_sizes = data_ref(ser.child("bubbleSize"));
    out.point_colors = read_point_colors(ser, theme);
    out.no_outline = reads_no_outline(ser);
    const auto* smooth = ser.child("smooth");
    out.smooth = smooth && smooth->attr_bool("val").value_or(true);
    for (const auto& element : ser.kids("trendline")) {
        if (auto trendline = read_trendline(element, theme)) out.trendlines.push_back(std::move(*trendline));
    }
    return out;
}

bool shows_values(const xml::El& owner) noexcept {
    const auto* show = owner.path({"dLbls", "showVal"});
    return show && show->attr_bool("val").value_or(true);
}

bool any_data_labels(const std::vector<Group>& groups) noexcept {
    for (const auto& group : groups) {
        if (shows_values(*group.el)) return true;
        for (const auto& series : group.el->kids("ser")) {
            if (shows_values(series)) return true;
        }
    }
    return false;
}

std::optional<std::string> axis_title(const xml::El* axis) {
    const auto* title = axis ? axis->child("title") : nullptr;
    return title ? rich_title(*title) : std::nullopt;
}

void read_axes(const xml::El& plot_area, ChartKind first_kind, Chart& chart) {
    for (const auto& axis : plot_area.kids("valAx")) {
        if (axis.child("majorGridlines")) chart.gridlines = true;
    }
    const auto [horizontal, vertical] = chosen_axes(plot_area, first_kind);
    chart.x_title = axis_title(horizontal);
    chart.y_title = axis_title(vertical);
    chart.category_axis = read_axis_scale(horizontal);
    chart.value_axis = read_axis_scale(vertical);
}

LegendPos legend_pos(const xml::El& chart) noexcept {
    const auto* legend = chart.child("legend");
    if (!legend) return LegendPos::None;
    const auto* position = legend->child("legendPos");
    const std::string_view letter = position ? position->attr("val").value_or("r") : "r";
    if (letter == "b") return LegendPos::Bottom;
    if (letter == "t") return LegendPos::Top;
    if (letter == "l") return LegendPos::Left;
    return LegendPos::Right;
}

std::optional<std::string> pivot_name(const xml::El& root) {
    const auto* name = root.path({"pivotSource", "name"});
    if (!name) return std::nullopt;
    const std::string_view text = orlith_core::utf8::trim(name->text);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

// The part's style as the format numbers them; the format's default for a missing one or
// one out of range, so that a read chart saves as it read.
std::uint32_t format_style(const xml::El& root) noexcept {
    const auto* style = root.child("style");
    const auto val = style ? style->attr_u32("val") : std::nullopt;
    if (val && *val >= 1 && *val <= FORMAT_LAST_STYLE) return *val;
    return orlith_model::features::ACCENTS_FORMAT_STYLE;
}

}  // namespace

std::optional<Chart> read_chart(const xml::El& root, const Theme& theme) {
    const auto* chart_el = root.child("chart");
    const auto* plot_area = chart_el ? chart_el->child("plotArea") : nullptr;
    if (!plot_area) return std::nullopt;
    std::vector<Group> groups;
    for (const auto& child : plot_area->children) {
        if (const auto kind = plot_group_kind(child)) groups.push_back({&child, *kind, axis_ids(child)});
    }
    if (groups.empty()) return std::nullopt;

    Chart chart;
    chart.kind = groups.size() == 1 ? groups.front().kind : ChartKind::Combo;
    // A combo's series each keep their group's kind, so that writing them again gives the
    // same groups, and come back in their plotting order, not group by group.
    std::vector<std::pair<std::uint32_t, Series>> ordered;
    for (const auto& group : groups) {
        for (const auto& ser : group.el->kids("ser")) {
            Series series = read_series(ser, theme);
            if (chart.kind == ChartKind::Combo) {
                series.kind = group.kind;
                series.secondary = group.axis_ids != groups.front().axis_ids;
            }
            const auto* order = ser.child("order");
            const auto position = order ? order->attr_u32("val") : std::nullopt;
            ordered.emplace_back(position.value_or(static_cast<std::uint32_t>(ordered.size())), std::move(series));
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : ordered) chart.series.push_back(std::move(entry.second));
    chart.data_labels = any_data_labels(groups);
    read_axes(*plot_area, groups.front().kind, chart);
    chart.legend = legend_pos(*chart_el);
    if (const auto* title = chart_el->child("title")) {
        chart.title = rich_title(*title);
        read_title_look(*title, chart);
    }
    chart.style = GALLERY_DEFAULT_STYLE;
    chart.format_style = format_style(root);
    chart.pivot = pivot_name(root);
    chart.plot_area = read_area_look(plot_area, theme);
    chart.chart_area = read_area_look(&root, theme);
    chart.back_wall = read_area_look(chart_el->child("backWall"), theme);
    chart.side_wall = read_area_look(chart_el->child("sideWall"), theme);
    chart.floor = read_area_look(chart_el->child("floor"), theme);
    read_group_settings(*plot_area, chart);
    chart.blanks = read_blanks(*chart_el);
    return chart;
}

}  // namespace orlith_xlsx::chart
