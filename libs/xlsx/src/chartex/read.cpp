/*
 * Builds a Chart from the XML tree of a chartex part. The data blocks are collected into a table
 * first, then each series of the plot region is joined to its block by id, and the legend, titles
 * and gridlines come last. The first series kept decides the chart's kind. A series with no
 * layoutId, or with one the layout table lacks, makes the whole read return nothing, so the caller
 * gets no half-read chart.
 */
#include "orlith_xlsx/chartex/read.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "../chart/ref_text.h"
#include "layouts.h"
#include "literal_name.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/drawing/dml_color.h"

namespace orlith_xlsx::chartex {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::style::Color;

constexpr std::uint32_t DEFAULT_STYLE = 2;
constexpr std::uint8_t ACCENT1 = 4;  // theme index

// The id is a view into text owned by the XML tree, so a table must not outlive the tree it was
// read from.
struct Data {
    std::string_view id;
    std::optional<std::string> categories;
    std::optional<std::string> values;
};

// The first dimension of the element name whose type is one of `types`.
const xml::El* dimension(const xml::El& data, std::string_view element, std::initializer_list<std::string_view> types) {
    // Order in the part decides, not order in the list: with cat and x wanted, an x dimension
    // standing before a cat one is returned.
    for (const auto& dim : data.kids(element)) {
        const auto type = dim.attr("type");
        for (const auto wanted : types) {
            if (type == wanted) return &dim;
        }
    }
    return nullptr;
}

std::optional<std::string> formula_of(const xml::El* dim) { return dim ? formula(*dim) : std::nullopt; }

std::vector<Data> data_table(const xml::El& root) {
    std::vector<Data> table;
    const auto* chart_data = root.child("chartData");
    if (!chart_data) return table;
    for (const auto& data : chart_data->kids("data")) {
        // Text categories win over numeric ones. Numeric ones are looked for only when no text
        // dimension exists, even if the text one turns out to have no formula.
        const xml::El* categories = dimension(data, "strDim", {"cat", "x"});
        if (!categories) categories = dimension(data, "numDim", {"x", "cat"});
        table.push_back({data.attr("id").value_or(""), formula_of(categories),
                         formula_of(dimension(data, "numDim", {"val", "y", "size"}))});
    }
    return table;
}

// A series name: a formula as the part has it (its "_xlchart." name is replaced once the
// package is read), else the cached text.
std::optional<std::string> text(const xml::El& tx) {
    if (const auto* data = tx.child("txData")) {
        if (data->children.empty()) return std::nullopt;
        if (const auto* f = data->child("f")) return chart::ref_text(f->text);
        if (const auto* v = data->child("v")) return v->text;
        return std::nullopt;
    }
    if (const auto* rich = tx.child("rich")) return chart::rich_text(*rich);
    return std::nullopt;
}

// A series name: a literal one comes back as the name that writes the same text again.
std::optional<std::string> read_series_name(const xml::El& tx) {
    auto name = text(tx);
    const auto* data = tx.child("txData");
    // A formula has to bypass literal_name, which would quote a reference and so turn it into
    // plain text.
    if (!name || (data && data->child("f"))) return name;
    return literal_name(*name);
}

// Titles are not replaced after reading, so a linked title shows its cached words.
std::optional<std::string> title_text(const xml::El* tx) {
    if (!tx) return std::nullopt;
    const auto* data = tx->child("txData");
    // A linked title without a cached value falls through to text(), which then gives the formula
    // itself.
    if (data && data->child("f")) {
        if (const auto* v = data->child("v")) return v->text;
    }
    return text(*tx);
}

// The series' fill; the accent the writer gives the k-th series by default reads as none.
// Treemap and sunburst tiles are automatic only with the point colours written with it,
// so a series given that accent keeps it.
std::optional<Color> series_color(const xml::El& series, std::size_t k, bool tiles,
                                  const orlith_model::style::Theme& theme) {
    const auto* fill = series.path({"spPr", "solidFill"});
    auto color = fill ? drawing::dml_color(*fill, theme) : std::nullopt;
    // The index mirrors accent() in the writer: for k = 7 the remainder is 1, so theme index 5,
    // the accent2 written at position 7, reads as none. A tinted accent stays an explicit colour.
    if (color && color->kind() == Color::Kind::Theme && color->tint() == 0 &&
        color->theme_index() == ACCENT1 + k % 6 && (!tiles || series.child("dataPt") != nullptr)) {
        return std::nullopt;
    }
    return color;
}

// Without a legend element there is no legend; a missing or unknown pos reads as right.
LegendPos legend_pos(const xml::El& chart) noexcept {
    const auto* legend = chart.child("legend");
    if (!legend) return LegendPos::None;
    const std::string_view pos = legend->attr("pos").value_or("r");
    if (pos == "b") return LegendPos::Bottom;
    if (pos == "t") return LegendPos::Top;
    if (pos == "l") return LegendPos::Left;
    return LegendPos::Right;
}

const xml::El* axis_with_id(const xml::El& plot_area, std::string_view id) noexcept {
    for (const auto& axis : plot_area.kids("axis")) {
        if (axis.attr("id") == id) return &axis;
    }
    return nullptr;
}

std::optional<std::string> axis_title(const xml::El* axis) {
    return axis ? title_text(axis->path({"title", "tx"})) : std::nullopt;
}

}  // namespace

std::optional<std::string> formula(const xml::El& dimension) {
    const auto* f = dimension.child("f");
    if (!f) return std::nullopt;
    return chart::ref_text(f->text);
}

std::optional<Chart> read_chartex(const xml::El& root, const orlith_model::style::Theme& theme) {
    const auto* chart_el = root.child("chart");
    const auto* plot_area = chart_el ? chart_el->child("plotArea") : nullptr;
    const auto* region = plot_area ? plot_area->child("plotAreaRegion") : nullptr;
    // A region is only reached through the chart and its plot area, so both pointers can be
    // dereferenced below.
    if (!region) return std::nullopt;
    const auto table = data_table(root);

    Chart chart;
    for (const auto& element : region->kids("series")) {
        const auto layout_id = element.attr("layoutId");
        if (!layout_id) return std::nullopt;
        // Skipped before the layout lookup, which would reject it, and never stored, so it takes
        // no position that the default accents are counted by.
        if (*layout_id == "paretoLine") continue;
        const Layout* layout = layout_named(*layout_id);
        if (!layout) return std::nullopt;
        // A later series of another kind leaves the chart's kind alone, though its own layout
        // still decides how its colour is read below.
        if (chart.series.empty()) chart.kind = layout->kind;

        Series series;
        const auto* data_id = element.child("dataId");
        const std::string_view id = data_id ? data_id->attr("val").value_or("") : "";
        // With duplicate ids the first block wins. A series without a matching block is kept, with
        // no formulas set.
        for (const auto& data : table) {
            if (data.id != id) continue;
            series.values = data.values.value_or("");
            series.categories = data.categories;
            break;
        }
        const auto* shows = element.path({"dataLabels", "visibility"});
        // The model has one flag for the whole chart, so a single labelled series turns labels on,
        // and the writer then gives them to each series.
        if (shows && shows->attr_bool("value") == true) chart.data_labels = true;
        if (const auto* tx = element.child("tx")) series.name = read_series_name(*tx);
        const bool tiles = layout->kind == ChartKind::Treemap || layout->kind == ChartKind::Sunburst;
        // Taken before the push, the size is this series' position among those kept, which is what
        // the writer counts by.
        series.color = series_color(element, chart.series.size(), tiles, theme);
        chart.series.push_back(std::move(series));
    }
    if (chart.series.empty()) return std::nullopt;

    chart.legend = legend_pos(*chart_el);
    chart.title = title_text(chart_el->path({"title", "tx"}));
    // Gridlines on either axis set the one flag; the writer puts them on the value axis.
    for (const auto& axis : plot_area->kids("axis")) {
        if (axis.child("majorGridlines")) chart.gridlines = true;
    }
    // axes_xml gives id 0 to the category axis and id 1 to the value axis; titles of axes with
    // other ids are not read.
    chart.x_title = axis_title(axis_with_id(*plot_area, "0"));
    chart.y_title = axis_title(axis_with_id(*plot_area, "1"));
    // Not taken from the part: each chart read here gets this number.
    chart.style = DEFAULT_STYLE;
    return chart;
}

}  // namespace orlith_xlsx::chartex
