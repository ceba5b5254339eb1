/*
 * Writes a chart as a chartex part: a data block for each series, then the title, the series, the
 * axes and the legend. The layout row of the chart's kind decides which dimension, axes and
 * properties appear. References are not written out; f_xml puts a numbered hidden name in their
 * place and appends the reference to the caller's formulas. The number is the reference's index
 * there, so that vector is passed down to each step that writes one and must not be reordered.
 */
#include "orlith_xlsx/chartex/write.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "../chart/write_parts.h"
#include "layouts.h"
#include "literal_name.h"
#include "orlith_xlsx/chart/data.h"
#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/chartex/ref_range.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::chartex {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::workbook::Workbook;

// Point colours look at no more of a long series than this.
constexpr std::size_t MAX_POINT_COLORS = 10'000;

// Luminance is scaled to 25% and then raised by 75%, so a black text colour ends at 0 + 0.75, a
// light grey.
constexpr std::string_view GREY =
    "<a:schemeClr val=\"tx1\"><a:lumMod val=\"25000\"/><a:lumOff val=\"75000\"/></a:schemeClr>";

// Upper-case hexadecimal, padded with zeros to at least `width` digits, never cut.
void append_hex(std::string& out, std::uint32_t value, std::size_t width) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    // Eight digits hold the largest 32-bit value.
    char buffer[8];
    std::size_t n = 0;
    // Digits come out lowest first and are read back in reverse. For 0x2F at width 4 the buffer
    // holds F, 2, two zeros are added and the result is 002F. Testing at the end gives the value 0
    // its one digit.
    do {
        buffer[n++] = DIGITS[value & 0xF];
        value >>= 4;
    } while (value != 0);
    if (n < width) out.append(width - n, '0');
    while (n > 0) out += buffer[--n];
}

// Wraps after six: position 5 gives accent6 and position 6 accent1 again. The reader's
// series_color relies on the same cycle.
std::string accent(std::size_t position) {
    return "<a:schemeClr val=\"accent" + std::to_string(position % 6 + 1) + "\"/>";
}

// The fill is inserted as markup, so it has to be a complete colour element.
void shape(std::string& out, const std::string& fill, bool outline) {
    out.append("<cx:spPr><a:solidFill>").append(fill).append("</a:solidFill>");
    if (outline) out.append("<a:ln w=\"9525\"><a:solidFill>").append(fill).append("</a:solidFill></a:ln>");
    out += "</cx:spPr>";
}

// Only the text is escaped; the formula element goes in as ready markup and is empty for a
// literal.
void text_body(std::string& out, std::string_view formula_element, std::string_view text) {
    out.append("<cx:tx><cx:txData>").append(formula_element).append("<cx:v>").append(xml::esc(text));
    out += "</cx:v></cx:txData></cx:tx>";
}

// An empty title is left out like a missing one. The closing tag is fixed, so the opening one
// passed in must be a cx:title, with whatever attributes it needs.
void title(std::string& out, std::string_view open, const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    out += open;
    text_body(out, "", *text);
    out += "</cx:title>";
}

// A name that is a reference shows its first cell's text; any other is a literal.
void series_name(std::string& out, const Workbook& book, std::size_t sheet, std::string_view name,
                 std::vector<std::string>& formulas) {
    if (ref_range(book, sheet, name)) {
        const auto values = chart::ref_values(book, sheet, name);
        // The formula is written even when the cell yields no value; just the cached text is then
        // empty.
        const std::string shown = values && !values->empty() ? values->front().display() : std::string();
        text_body(out, f_xml(book, sheet, name, formulas), shown);
        return;
    }
    // Undoes the quoting that literal_name adds on reading, so the part shows the same words
    // again.
    text_body(out, "", shown_literal(name));
}

void data_point(std::string& out, std::size_t index, const std::string& fill) {
    out.append("<cx:dataPt idx=\"").append(std::to_string(index)).append("\">");
    shape(out, fill, false);
    out += "</cx:dataPt>";
}

// Waterfall: negative points in the accent after the series' own. Treemap and
// sunburst without any colour: each point its own accent.
void point_colors(std::string& out, const Workbook& book, std::size_t sheet, const Series& series,
                  std::size_t position, ChartKind kind) {
    const bool waterfall = kind == ChartKind::Waterfall;
    const bool automatic = !series.color || series.color->kind() == orlith_model::style::Color::Kind::Auto;
    const bool tiles = (kind == ChartKind::Treemap || kind == ChartKind::Sunburst) && automatic;
    if (!waterfall && !tiles) return;
    const auto values = chart::ref_values(book, sheet, series.values);
    if (!values) return;
    const std::size_t count = std::min(values->size(), MAX_POINT_COLORS);
    // Follows from the position, not from the series' own colour: at position 0 negative points
    // take accent2 even if the series was given another fill.
    const std::string negative = accent(position + 1);
    for (std::size_t j = 0; j < count; ++j) {
        // Tiles get a point whatever their value. These points also let the reader tell an
        // automatic series from one given the same accent by choice.
        if (tiles) {
            data_point(out, j, accent(j));
        } else if ((*values)[j].is_number() && (*values)[j].as_number() < 0) {
            data_point(out, j, negative);
        }
    }
}

void series_xml(std::string& out, const Workbook& book, std::size_t sheet, const Chart& chart, const Layout& layout,
                std::size_t position, std::vector<std::string>& formulas) {
    const Series& series = chart.series[position];
    // The id's last group has twelve digits, eight from the chart and four from the position:
    // chart 1, series 2 ends in 000000010002.
    out.append("<cx:series layoutId=\"").append(layout.layout_id).append("\" uniqueId=\"{00000000-0000-0000-0000-");
    append_hex(out, chart.id, 8);
    constexpr std::size_t MAX_POSITION = std::numeric_limits<std::uint32_t>::max();
    // Clamping before the cast keeps a position beyond 32 bits from wrapping round to a small one.
    append_hex(out, static_cast<std::uint32_t>(std::min(position, MAX_POSITION)), 4);
    out += "}\">";
    if (series.name) series_name(out, book, sheet, *series.name, formulas);
    // A series whose colour yields no markup falls back to the accent of its position, which the
    // reader takes for no colour.
    shape(out, drawing::color_xml(series.color, series.color_mods, book.theme).value_or(accent(position)),
          layout.kind == ChartKind::BoxWhisker);
    point_colors(out, book, sheet, series, position, layout.kind);
    if (chart.data_labels) {
        out += "<cx:dataLabels><cx:visibility seriesName=\"0\" categoryName=\"0\" value=\"1\"/></cx:dataLabels>";
    }
    // Matches the id write_chartex gave this series' data block, which is what joins the two.
    out.append("<cx:dataId val=\"").append(std::to_string(position)).append("\"/>");
    out.append(layout.layout_properties).append("</cx:series>");
}

// An empty gap width means no axes at all, as for treemap and sunburst. A funnel stops after the
// category axis, so its value axis title and gridlines are not written.
void axes_xml(std::string& out, const Chart& chart, const Layout& layout) {
    if (layout.gap_width.empty()) return;
    out.append("<cx:axis id=\"0\"><cx:catScaling gapWidth=\"").append(layout.gap_width).append("\"/>");
    title(out, "<cx:title>", chart.x_title);
    out += "<cx:tickLabels/></cx:axis>";
    if (!layout.value_axis) return;
    out += "<cx:axis id=\"1\"><cx:valScaling/>";
    title(out, "<cx:title>", chart.y_title);
    if (chart.gridlines) {
        out.append("<cx:majorGridlines><cx:spPr><a:ln w=\"9525\"><a:solidFill>").append(GREY);
        out += "</a:solidFill></a:ln></cx:spPr></cx:majorGridlines>";
    }
    out += "<cx:tickLabels/></cx:axis>";
}

std::string_view legend_letter(LegendPos pos) noexcept {
    switch (pos) {
        case LegendPos::Bottom: return "b";
        case LegendPos::Top: return "t";
        case LegendPos::Left: return "l";
        case LegendPos::Right:
        // Only completes the switch: write_chartex asks for a letter just when there is a legend.
        case LegendPos::None: break;
    }
    return "r";
}

}  // namespace

std::string f_xml(const Workbook& book, std::size_t sheet, std::string_view text, std::vector<std::string>& formulas) {
    const auto resolved = ref_range(book, sheet, text);
    // One row and several columns, such as A1:D1, is marked as running along the row. A single
    // cell, a column, a block or a text that does not resolve gets no direction.
    const bool by_row = resolved && resolved->range.start.row == resolved->range.end.row &&
                        resolved->range.start.col != resolved->range.end.col;
    std::string out = by_row ? "<cx:f dir=\"row\">_xlchart.v1." : "<cx:f>_xlchart.v1.";
    // The size before the append is the new entry's index, so the first name ends in 0. Equal
    // texts are not shared; each use gets a name of its own.
    out += std::to_string(formulas.size());
    formulas.emplace_back(text);
    return out + "</cx:f>";
}

std::string write_chartex(const Workbook& book, std::size_t sheet, const Chart& chart,
                          std::vector<std::string>& formulas) {
    const Layout& layout = layout_of(chart.kind);
    std::string out(xml::DECLARATION);
    out.append("<cx:chartSpace xmlns:a=\"").append(write::uri::DRAWINGML_MAIN);
    out.append("\" xmlns:r=\"").append(write::uri::RELATIONSHIPS);
    out.append("\" xmlns:cx=\"").append(write::uri::CHARTEX).append("\"><cx:chartData>");
    // Numbers follow call order: one waterfall series with categories and a referenced name takes
    // 0 for the categories, 1 for the values and, later in series_xml, 2 for the name.
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const Series& series = chart.series[i];
        out.append("<cx:data id=\"").append(std::to_string(i)).append("\">");
        // A histogram bins its values, so categories are dropped.
        if (series.categories && layout.kind != ChartKind::Histogram) {
            out.append("<cx:strDim type=\"cat\">").append(f_xml(book, sheet, *series.categories, formulas));
            out += "</cx:strDim>";
        }
        out.append("<cx:numDim type=\"").append(layout.dimension).append("\">");
        out.append(f_xml(book, sheet, series.values, formulas)).append("</cx:numDim></cx:data>");
    }
    out += "</cx:chartData><cx:chart>";
    title(out, "<cx:title pos=\"t\" align=\"ctr\" overlay=\"0\">", chart.title);
    out += "<cx:plotArea><cx:plotAreaRegion>";
    for (std::size_t i = 0; i < chart.series.size(); ++i) series_xml(out, book, sheet, chart, layout, i, formulas);
    out += "</cx:plotAreaRegion>";
    axes_xml(out, chart, layout);
    out += "</cx:plotArea>";
    if (chart.legend != LegendPos::None) {
        out.append("<cx:legend pos=\"").append(legend_letter(chart.legend)).append("\" align=\"ctr\" overlay=\"0\"/>");
    }
    out.append("</cx:chart><cx:spPr><a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill>");
    out.append("<a:ln w=\"9525\"><a:solidFill>");
    out.append(GREY).append("</a:solidFill></a:ln></cx:spPr></cx:chartSpace>");
    return out;
}

}  // namespace orlith_xlsx::chartex
