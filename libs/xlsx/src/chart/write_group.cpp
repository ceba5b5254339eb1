/*
 * Builds the XML text of a chart's plot groups, axes and titles. A group is put together from an
 * opening text, its series, its data labels and a closing text that holds the group's settings and
 * axis ids. Those ids must match the ones given to the axes, since that is the only link between
 * the two. The format fixes the order of child elements, so the order in which pieces are appended
 * matters throughout.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_xlsx/xml/write.h"
#include "write_parts.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::AxisScale;
using orlith_model::features::Chart;

// The gap, in percent of a bar's width, for a chart that sets none.
constexpr std::int32_t DEFAULT_GAP = 150;
constexpr std::int32_t DEFAULT_HOLE = 50;

std::string val(std::string_view element, std::string_view value) {
    return "<c:" + std::string(element) + " val=\"" + std::string(value) + "\"/>";
}

// All the flags are spelled out even when labels are off; the argument switches only the value
// flag.
std::string data_labels_xml(bool on) {
    return "<c:dLbls><c:showLegendKey val=\"0\"/><c:showVal val=\"" + std::string(on ? "1" : "0") +
           "\"/><c:showCatName val=\"0\"/><c:showSerName val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize "
           "val=\"0\"/></c:dLbls>";
}

std::string int_val(std::string_view element, std::int32_t value) { return val(element, std::to_string(value)); }

// Clustered bars overlap nothing unless the chart says so; stacked ones lie on each other.
std::string overlap_xml(const PlotGroup& group, const Chart& chart) {
    // The chart's own overlap wins for stacked bars too, held to the format's range: 130 is
    // written as 100.
    if (chart.overlap) return int_val("overlap", std::clamp(*chart.overlap, -100, 100));
    return group.grouping == "clustered" ? std::string() : "<c:overlap val=\"100\"/>";
}

// The group element's text before its series and after its data labels.
std::pair<std::string, std::string> group_ends(const PlotGroup& group, const Chart& chart, const std::string& axes) {
    // Only Line and Area use this. For bars the variant means direction, and their stacking comes
    // from the grouping text.
    const std::string_view stacking = group.variant ? "stacked" : "standard";
    const std::string first_slice = int_val("firstSliceAng", std::clamp(chart.first_slice_angle.value_or(0), 0, 360));
    switch (group.kind) {
        case GroupKind::Bar:
            // A bar group's variant picks horizontal bars, so a stacked horizontal chart gets
            // barDir "bar" and grouping "stacked".
            return {"<c:barChart>" + val("barDir", group.variant ? "bar" : "col") + val("grouping", group.grouping) +
                        "<c:varyColors val=\"0\"/>",
                    int_val("gapWidth", std::clamp(chart.gap_width.value_or(DEFAULT_GAP), 0, 500)) +
                        overlap_xml(group, chart) + axes + "</c:barChart>"};
        case GroupKind::Line:
            // The marker flag is written for the whole group either way; a series without markers
            // turns them off itself with a "none" symbol.
            return {"<c:lineChart>" + val("grouping", stacking) + "<c:varyColors val=\"0\"/>",
                    "<c:marker val=\"1\"/>" + axes + "</c:lineChart>"};
        case GroupKind::Pie:
            return {"<c:pieChart><c:varyColors val=\"1\"/>", first_slice + "</c:pieChart>"};
        case GroupKind::Doughnut:
            // The hole is kept from 1 to 90 percent, so 0 becomes 1 and 95 becomes 90.
            return {"<c:doughnutChart><c:varyColors val=\"1\"/>",
                    first_slice + int_val("holeSize", std::clamp(chart.hole_size.value_or(DEFAULT_HOLE), 1, 90)) +
                        "</c:doughnutChart>"};
        case GroupKind::Area:
            return {"<c:areaChart>" + val("grouping", stacking) + "<c:varyColors val=\"0\"/>", axes + "</c:areaChart>"};
        case GroupKind::Scatter:
            return {"<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:varyColors val=\"0\"/>",
                    axes + "</c:scatterChart>"};
        case GroupKind::Bubble:
            return {"<c:bubbleChart><c:varyColors val=\"0\"/>",
                    "<c:bubbleScale val=\"100\"/><c:showNegBubbles val=\"0\"/>" + axes + "</c:bubbleChart>"};
        case GroupKind::Radar:
            return {"<c:radarChart><c:radarStyle val=\"marker\"/><c:varyColors val=\"0\"/>",
                    axes + "</c:radarChart>"};
        case GroupKind::Stock:
            // The format has no varyColors in a stock chart, so this opening goes straight to the
            // series.
            return {"<c:stockChart>", "<c:hiLowLines/>" + axes + "</c:stockChart>"};
    }
    return {};
}

}  // namespace

std::string group_xml(const PlotGroup& group, const std::vector<PlacedSeries>& series, const Chart& chart,
                      std::uint32_t axis_id, std::uint32_t second_axis_id, const orlith_model::workbook::Workbook& book,
                      std::size_t sheet) {
    // The first id is the category or x axis, the second the value axis, such as 3 and 4 for a
    // combo's secondary groups. Pie and doughnut groups take no axes and leave this text unused.
    const std::string axes = val("axId", std::to_string(axis_id)) + val("axId", std::to_string(second_axis_id));
    auto ends = group_ends(group, chart, axes);
    std::string out = std::move(ends.first);
    // Series with their caches are long: appended in place, never copied.
    for (const auto& [position, one] : series) out += series_xml(*one, position, group, book, sheet);
    // Data labels belong after the last series and before settings such as gapWidth, which is why
    // the group's ends come as two texts.
    out += data_labels_xml(chart.data_labels);
    out += ends.second;
    return out;
}

namespace {

// An unset, infinite or NaN number gives no element, which leaves that setting to the reading
// program.
std::string number_val(std::string_view element, const std::optional<double>& value) {
    return value && std::isfinite(*value) ? val(element, xml::num(*value)) : std::string();
}

// Category axes take only the direction; the limits, unit and base are a value axis's.
std::string scaling_xml(const AxisScale* scale, bool category) {
    if (!scale) return "<c:scaling><c:orientation val=\"minMax\"/></c:scaling>";
    std::string out = "<c:scaling>";
    // The format wants logBase, orientation, max, min in this order, so the category test is made
    // twice instead of grouping the limits together.
    if (!category) out += number_val("logBase", scale->log_base);
    out += val("orientation", scale->reversed ? "maxMin" : "minMax");
    if (!category) out += number_val("max", scale->max) + number_val("min", scale->min);
    return out + "</c:scaling>";
}

std::string number_format_xml(const AxisScale* scale) {
    // Without its own format the axis follows the source cells. A given format is written with
    // sourceLinked 0, so that the cells' format does not take its place.
    if (!scale || !scale->number_format) return "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>";
    return "<c:numFmt formatCode=\"" + xml::esc_attr(*scale->number_format) + "\" sourceLinked=\"0\"/>";
}

}  // namespace

// Both axis kinds share their elements up to the crossing and differ only in the tail. A missing
// scale still gives an orientation and a number format.
std::string axis_xml(const AxisSpec& axis) {
    const std::string_view element = axis.category ? "catAx" : "valAx";
    std::string out = "<c:" + std::string(element) + ">" + val("axId", std::to_string(axis.id)) +
                      scaling_xml(axis.scale, axis.category) + val("delete", axis.deleted ? "1" : "0") +
                      val("axPos", axis.position);
    if (axis.gridlines) out += "<c:majorGridlines/>";
    if (axis.title) out += title_xml(*axis.title);
    // Crossing at "max" puts this axis at the far end of the one it crosses, which is how a
    // combo's secondary value axis lands on the right.
    out += number_format_xml(axis.scale) +
           "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>" +
           val("crossAx", std::to_string(axis.cross)) + val("crosses", axis.crosses_at_max ? "max" : "autoZero");
    if (axis.category)
        return out + "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/><c:noMultiLvlLbl "
                     "val=\"0\"/></c:catAx>";
    out += "<c:crossBetween val=\"between\"/>";
    // The major unit may only follow crossBetween, so it is written here and not with the limits
    // in the scaling element.
    if (axis.scale) out += number_val("majorUnit", axis.scale->major_unit);
    return out + "</c:valAx>";
}

std::string title_xml(std::string_view text, std::string_view look) {
    std::string out = "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/>";
    // Splits at each line feed: "A\nB" gives two paragraphs, and an empty text still gives one. On
    // the last line end is npos, and the oversized length makes substr take the rest. The look
    // goes in unescaped, so it must be ready attribute text with a leading space.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += "<a:p><a:pPr><a:defRPr" + std::string(look) + "/></a:pPr><a:r><a:t>" +
               xml::esc(text.substr(start, end - start)) + "</a:t></a:r></a:p>";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out + "</c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
}

}  // namespace orlith_xlsx::chart
