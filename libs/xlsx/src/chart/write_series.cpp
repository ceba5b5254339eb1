/*
 * Writes one chart series as a c:ser element: its numbering and name, its look, the fills of
 * single points, its trendlines and then its data. The group kind decides which of these parts
 * appear and in what form, as each chart type in the format accepts a different set of children.
 * The parts are appended in the order the format demands, so a new one has to go in at its proper
 * place.
 */
#include "orlith_xlsx/chart/data.h"
#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/xml/write.h"
#include "orlith_core/utf8.h"
#include "ref_text.h"
#include "write_parts.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::Series;

constexpr std::string_view NO_LINE = "<a:ln><a:noFill/></a:ln>";

// A filled shape's properties: its colour, and a line only to say it has none.
std::string fill(const std::optional<std::string>& color, bool no_outline) {
    // With nothing to say the element is left out, so the reading program applies its automatic
    // look.
    if (!color && !no_outline) return {};
    std::string out = "<c:spPr>";
    if (color) out += "<a:solidFill>" + *color + "</a:solidFill>";
    if (no_outline) out += NO_LINE;
    return out + "</c:spPr>";
}

// The width is in EMU at 12700 to the point, so 28575 is 2.25 points.
std::string line(const std::string& color) {
    return "<c:spPr><a:ln w=\"28575\" cap=\"rnd\"><a:solidFill>" + color + "</a:solidFill><a:round/></a:ln></c:spPr>";
}

// For scatter points without joining lines: the line is switched off and the colour goes to the
// marker instead.
std::string circle_marker(const std::string& color) {
    return "<c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr><c:marker><c:symbol val=\"circle\"/><c:size "
           "val=\"5\"/><c:spPr><a:solidFill>" +
           color + "</a:solidFill></c:spPr></c:marker>";
}

constexpr std::string_view HIDDEN_LINE = "<c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr>";
constexpr std::string_view NO_MARKER = "<c:marker><c:symbol val=\"none\"/></c:marker>";
constexpr std::string_view NO_INVERT = "<c:invertIfNegative val=\"0\"/>";

// A name that is one reference is written with the cell's text; any other is plain
// text, without the double quotes of a quoted text.
std::string name_xml(std::string_view name, const orlith_model::workbook::Workbook& book, std::size_t sheet) {
    // The reference test comes first, so only names that are not references are treated as text.
    // The quotes are dropped as a pair: "Sales" in quotes becomes Sales, while a single quote
    // character is too short and stays.
    if (names_a_reference(name)) return str_data("tx", name, book, sheet);
    const std::string_view trimmed = orlith_core::utf8::trim(name);
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"') name = trimmed.substr(1, trimmed.size() - 2);
    return "<c:tx><c:v>" + xml::esc(name) + "</c:v></c:tx>";
}

// Shape properties come before the marker or invertIfNegative element, as the format orders them.
// Without a colour most kinds write no line or fill and leave the choice to the reading program.
std::string looks_xml(const PlotGroup& group, const std::optional<std::string>& color, bool no_outline) {
    std::string out;
    switch (group.kind) {
        case GroupKind::Bar:
        case GroupKind::Bubble:
            return fill(color, no_outline).append(NO_INVERT);
        case GroupKind::Line:
            // Leaving the marker element out lets the default markers show; the plain line below
            // has to turn them off.
            if (group.markers) return color ? line(*color) : out;
            if (color) out = line(*color);
            return out.append(NO_MARKER);
        case GroupKind::Pie:
        case GroupKind::Doughnut:
        case GroupKind::Area:
            return fill(color, no_outline);
        case GroupKind::Scatter:
            // Even without a colour the line must be hidden, or the points could be drawn joined.
            if (!group.variant) return color ? circle_marker(*color) : std::string(HIDDEN_LINE);
            if (color) out = line(*color);
            return out.append(NO_MARKER);
        case GroupKind::Radar:
            return color ? line(*color) : out;
        case GroupKind::Stock:
            out = color ? fill(color, false) : std::string(HIDDEN_LINE);
            return out.append(NO_MARKER);
    }
    return out;
}

// The points' own fills, for the groups whose points can differ.
std::string points_xml(const Series& series, const PlotGroup& group, const orlith_model::style::Theme& theme) {
    if (group.kind != GroupKind::Bar && group.kind != GroupKind::Pie && group.kind != GroupKind::Doughnut &&
        group.kind != GroupKind::Area && group.kind != GroupKind::Bubble)
        return {};
    std::string out;
    for (const auto& point : series.point_colors) {
        const auto color = drawing::color_xml(point.color, {}, theme);
        // A point whose colour cannot be written is skipped whole and keeps the series' look.
        if (!color) continue;
        out += "<c:dPt><c:idx val=\"" + std::to_string(point.index) + "\"/>";
        if (group.kind == GroupKind::Bar || group.kind == GroupKind::Bubble) out += NO_INVERT;
        // The series' no-outline setting is repeated in the point's own properties.
        out += fill(color, series.no_outline) + "</c:dPt>";
    }
    return out;
}

std::string smooth_xml(bool smooth) { return smooth ? "<c:smooth val=\"1\"/>" : "<c:smooth val=\"0\"/>"; }

}  // namespace

std::string series_xml(const Series& series, std::size_t position, const PlotGroup& group,
                       const orlith_model::workbook::Workbook& book, std::size_t sheet) {
    // This is the place in the chart's whole series list, not in the group, so numbers stay unique
    // when a combo spreads its series over several groups.
    const std::string index = std::to_string(position);
    std::string out = "<c:ser><c:idx val=\"" + index + "\"/><c:order val=\"" + index + "\"/>";
    if (series.name) out += name_xml(*series.name, book, sheet);
    out += looks_xml(group, drawing::color_xml(series.color, series.color_mods, book.theme), series.no_outline);
    out += points_xml(series, group, book.theme);
    // The format allows no trendlines in pie, doughnut or radar series, so any the model holds are
    // left out.
    if (group.kind != GroupKind::Pie && group.kind != GroupKind::Doughnut && group.kind != GroupKind::Radar) {
        for (const auto& trendline : series.trendlines) out += trendline_xml(trendline, book);
    }
    // Scatter and bubble series carry x and y values; the other kinds carry categories and values.
    if (group.kind == GroupKind::Scatter || group.kind == GroupKind::Bubble) {
        if (series.categories) out += x_data(*series.categories, book, sheet);
        out += num_data("yVal", series.values, book, sheet);
        if (group.kind == GroupKind::Bubble) {
            // Without sizes of its own a bubble series uses its values, so y values 3, 5, 8 also
            // give sizes 3, 5, 8.
            out += num_data("bubbleSize", series.bubble_sizes.value_or(series.values), book, sheet);
            out += "<c:bubble3D val=\"0\"/>";
        } else {
            out += smooth_xml(series.smooth);
        }
    } else {
        if (series.categories) out += str_data("cat", *series.categories, book, sheet);
        out += num_data("val", series.values, book, sheet);
        // Among the kinds handled here only Line states smoothing, and it does so even when it is
        // off.
        if (group.kind == GroupKind::Line) out += smooth_xml(series.smooth);
    }
    out += "</c:ser>";
    return out;
}

}  // namespace orlith_xlsx::chart
