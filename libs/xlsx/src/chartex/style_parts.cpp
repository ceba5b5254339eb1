/*
 * Builds the style and colour parts that go with a chart, as fixed text that depends on no chart.
 * Both start from opening(), which leaves the root tag unclosed so that each function can add its
 * own attributes before the bracket.
 */
#include <string_view>

#include "orlith_xlsx/chartex/write.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::chartex {
namespace {

constexpr std::string_view STYLE_ENTRIES[] = {
    "axisTitle",     "categoryAxis",       "chartArea",     "dataLabel",       "dataLabelCallout",
    "dataPoint",     "dataPoint3D",        "dataPointLine", "dataPointMarker", "dataPointMarkerLayout",
    "dataPointWireframe", "dataTable",     "downBar",       "dropLine",        "errorBar",
    "floor",         "gridlineMajor",      "gridlineMinor", "hiLoLine",        "leaderLine",
    "legend",        "plotArea",           "plotArea3D",    "seriesAxis",      "seriesLine",
    "title",         "trendline",          "trendlineLabel", "upBar",          "valueAxis",
    "wall",
};
// The array takes its length from the list, so an entry dropped or added by mistake stops the
// build here.
static_assert(std::size(STYLE_ENTRIES) == 31);

std::string opening(std::string_view element) {
    return std::string(xml::DECLARATION) + "<cs:" + std::string(element) + " xmlns:cs=\"" +
           std::string(write::uri::CHART_STYLE) + "\" xmlns:a=\"" + std::string(write::uri::DRAWINGML_MAIN) + "\"";
}

}  // namespace

std::string style_xml() {
    std::string out = opening("chartStyle") + " id=\"201\">";
    for (const std::string_view entry : STYLE_ENTRIES) {
        // This entry carries its marker as attributes and has none of the four references that the
        // others get.
        if (entry == "dataPointMarkerLayout") {
            out += "<cs:dataPointMarkerLayout symbol=\"circle\" size=\"5\"/>";
            continue;
        }
        // Index 0 takes no line, fill or effect from the theme, so only the minor font in the text
        // colour is set.
        out.append("<cs:").append(entry).append(
            "><cs:lnRef idx=\"0\"/><cs:fillRef idx=\"0\"/><cs:effectRef idx=\"0\"/><cs:fontRef idx=\"minor\">"
            "<a:schemeClr val=\"tx1\"/></cs:fontRef></cs:");
        out.append(entry).append(">");
    }
    return out + "</cs:chartStyle>";
}

std::string colors_xml() {
    std::string out = opening("colorStyle") + " meth=\"cycle\" id=\"10\">";
    // Counting in characters gives the digit to append without a conversion, from accent1 to
    // accent6.
    for (char accent = '1'; accent <= '6'; ++accent) {
        out.append("<a:schemeClr val=\"accent").append(1, accent).append("\"/>");
    }
    return out + "<cs:variation/></cs:colorStyle>";
}

}  // namespace orlith_xlsx::chartex
