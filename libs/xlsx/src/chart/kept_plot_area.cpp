#include "kept_plot_area.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "orlith_xlsx/xml/parse.h"
#include "plot_group.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::Series;

// The parse and the places agree on the children: the same names in the same order.
bool agree(const xml::El& el, const Span& span) {
    if (el.children.size() != span.kids.size()) return false;
    for (std::size_t i = 0; i < el.children.size(); ++i) {
        if (el.children[i].name != span.kids[i].local) return false;
    }
    return true;
}

bool named(const Placed& p, std::initializer_list<std::string_view> names) {
    return p.el && std::find(names.begin(), names.end(), p.el->name) != names.end();
}

// The plot area's groups, series in the chart's order and the two axes, found as the
// chart reader finds them.
struct PlotParts {
    std::vector<Placed> groups;
    std::vector<Placed> series;
    Placed category_axis;
    Placed value_axis;
};

// The child of `area` that `el` is, placed.
Placed placed_child(const xml::El& area, const Span& spans, const xml::El* el) {
    if (!el) return {};
    return {el, &spans.kids[static_cast<std::size_t>(el - area.children.data())]};
}

std::optional<PlotParts> plot_parts(const xml::El& area, const Span& spans) {
    if (!agree(area, spans)) return std::nullopt;
    PlotParts parts;
    std::vector<std::pair<std::uint32_t, Placed>> ordered;
    std::optional<ChartKind> first;
    for (std::size_t i = 0; i < area.children.size(); ++i) {
        const xml::El& group = area.children[i];
        const auto kind = plot_group_kind(group);
        if (!kind) continue;
        if (!first) first = kind;
        if (!agree(group, spans.kids[i])) return std::nullopt;
        parts.groups.push_back({&group, &spans.kids[i]});
        for (std::size_t j = 0; j < group.children.size(); ++j) {
            const xml::El& ser = group.children[j];
            if (ser.name != "ser") continue;
            const auto* order = ser.child("order");
            const auto position = order ? order->attr_u32("val") : std::nullopt;
            ordered.emplace_back(position.value_or(static_cast<std::uint32_t>(ordered.size())),
                                 Placed{&ser, &spans.kids[i].kids[j]});
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : ordered) parts.series.push_back(entry.second);
    if (!first) return parts;
    const auto [horizontal, vertical] = chosen_axes(area, *first);
    parts.category_axis = placed_child(area, spans, horizontal);
    parts.value_axis = placed_child(area, spans, vertical);
    return parts;
}

// A series setting and the elements that hold it; `every` takes all of each name.
struct SeriesField {
    bool (*differs)(const Series&, const Series&);
    std::initializer_list<std::string_view> elements;
    bool every;
};

const SeriesField SERIES_FIELDS[] = {
    {[](const Series& a, const Series& b) { return a.name != b.name; }, {"tx"}, false},
    {[](const Series& a, const Series& b) { return a.categories != b.categories; }, {"cat", "xVal"}, false},
    {[](const Series& a, const Series& b) { return a.values != b.values; }, {"val", "yVal"}, false},
    {[](const Series& a, const Series& b) { return a.bubble_sizes != b.bubble_sizes; }, {"bubbleSize"}, false},
    {[](const Series& a, const Series& b) {
         return a.color != b.color || a.color_mods != b.color_mods || a.no_outline != b.no_outline;
     },
     {"spPr", "marker"},
     false},
    {[](const Series& a, const Series& b) { return a.point_colors != b.point_colors; }, {"dPt"}, true},
    {[](const Series& a, const Series& b) { return a.trendlines != b.trendlines; }, {"trendline"}, true},
    {[](const Series& a, const Series& b) { return a.smooth != b.smooth; }, {"smooth"}, false},
};

bool take_each(Splicer& splicer, const Span& kept, const Span& fresh, std::initializer_list<std::string_view> names,
               bool every = false) {
    for (const auto name : names) {
        if (!(every ? splicer.take_all(kept, fresh, name) : splicer.take(kept, fresh, name))) return false;
    }
    return true;
}

// The first group of one of the names, in kept and fresh parts alike; false when only
// one of them has it.
bool take_from_group(Splicer& splicer, const PlotParts& kept, const PlotParts& fresh,
                     std::initializer_list<std::string_view> groups, std::initializer_list<std::string_view> names) {
    const auto first = [&](const PlotParts& parts) {
        const auto it = std::find_if(parts.groups.begin(), parts.groups.end(), [&](const Placed& p) { return named(p, groups); });
        return it == parts.groups.end() ? nullptr : it->span;
    };
    const Span* k = first(kept);
    const Span* f = first(fresh);
    if (!k || !f) return !k && !f;
    return take_each(splicer, *k, *f, names);
}

bool take_from_axis(Splicer& splicer, const Placed& kept, const Placed& fresh, std::initializer_list<std::string_view> names) {
    if (!kept.span || !fresh.span) return false;
    return take_each(splicer, *kept.span, *fresh.span, names);
}

bool same_groups(const Chart& now, const Chart& was) {
    if (now.kind != was.kind || now.series.size() != was.series.size() || now.data_labels != was.data_labels) return false;
    for (std::size_t i = 0; i < now.series.size(); ++i) {
        if (now.series[i].kind != was.series[i].kind || now.series[i].secondary != was.series[i].secondary) return false;
    }
    return true;
}

const xml::El* plot_area_el(const xml::El& root) { return root.path({"chart", "plotArea"}); }

const Span* plot_area_span(const PartSpans& spans) {
    const Span* chart = spans.root.kid("chart");
    return chart ? chart->kid("plotArea") : nullptr;
}

}  // namespace

std::optional<std::vector<Placed>> plot_series(const xml::El& root, const PartSpans& spans) {
    const xml::El* area = plot_area_el(root);
    const Span* placed = plot_area_span(spans);
    if (!area || !placed) return std::nullopt;
    auto parts = plot_parts(*area, *placed);
    if (!parts) return std::nullopt;
    return std::move(parts->series);
}

bool plot_area_in_place(Splicer& splicer, std::string_view kept_text, const PartSpans& kept_spans,
                        std::string_view fresh_text, const PartSpans& fresh_spans, const Chart& now, const Chart& was) {
    if (!same_groups(now, was)) return false;
    const auto kept_root = xml::parse(kept_text);
    const auto fresh_root = xml::parse(fresh_text);
    if (!kept_root || !fresh_root) return false;
    const xml::El* kept_el = plot_area_el(*kept_root);
    const xml::El* fresh_el = plot_area_el(*fresh_root);
    const Span* kept_area = plot_area_span(kept_spans);
    const Span* fresh_area = plot_area_span(fresh_spans);
    if (!kept_el || !fresh_el || !kept_area || !fresh_area) return false;
    const auto kept = plot_parts(*kept_el, *kept_area);
    const auto fresh = plot_parts(*fresh_el, *fresh_area);
    if (!kept || !fresh || kept->series.size() != now.series.size() || fresh->series.size() != now.series.size())
        return false;

    for (std::size_t i = 0; i < now.series.size(); ++i) {
        for (const SeriesField& field : SERIES_FIELDS) {
            if (!field.differs(now.series[i], was.series[i])) continue;
            if (!take_each(splicer, *kept->series[i].span, *fresh->series[i].span, field.elements, field.every)) return false;
        }
    }
    if ((now.gap_width != was.gap_width || now.overlap != was.overlap) &&
        !take_from_group(splicer, *kept, *fresh, {"barChart", "bar3DChart"}, {"gapWidth", "overlap"}))
        return false;
    if (now.first_slice_angle != was.first_slice_angle && !take_from_group(splicer, *kept, *fresh, {"pieChart", "pie3DChart", "doughnutChart", "ofPieChart"},
                         {"firstSliceAng"}))
        return false;
    if (now.hole_size != was.hole_size && !take_from_group(splicer, *kept, *fresh, {"doughnutChart"}, {"holeSize"}))
        return false;
    if (now.value_axis != was.value_axis &&
        !take_from_axis(splicer, kept->value_axis, fresh->value_axis, {"scaling", "numFmt", "majorUnit"}))
        return false;
    if (now.category_axis != was.category_axis &&
        !take_from_axis(splicer, kept->category_axis, fresh->category_axis, {"scaling", "numFmt"}))
        return false;
    if (now.y_title != was.y_title && !take_from_axis(splicer, kept->value_axis, fresh->value_axis, {"title"})) return false;
    if (now.x_title != was.x_title && !take_from_axis(splicer, kept->category_axis, fresh->category_axis, {"title"}))
        return false;
    if (now.gridlines != was.gridlines &&
        !take_from_axis(splicer, kept->value_axis, fresh->value_axis, {"majorGridlines"}))
        return false;
    if (now.plot_area != was.plot_area && !splicer.take(*kept_area, *fresh_area, "spPr")) return false;
    return true;
}

}  // namespace orlith_xlsx::chart
