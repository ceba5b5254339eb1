/*
 * Writes a trendline as a c:trendline element: name, line look, type, extensions, intercept and
 * label flags, in the order the format requires. Optional parts are left out when unset or not
 * finite, while orders, periods and widths out of range are clamped. The line width goes from
 * points to EMU through a conversion shared by way of the header.
 */
#include <algorithm>
#include <cmath>
#include <variant>

#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/xml/write.h"
#include "trendline_line.h"
#include "write_parts.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::Trendline;
using orlith_model::features::TrendlineKind;

// This is 1584 points at 12700 EMU each.
constexpr double MAX_LINE_EMU = 20'116'800;

std::string line_xml(const Trendline& trendline, const orlith_model::style::Theme& theme) {
    const auto color = drawing::color_xml(trendline.color, {}, theme);
    // A trendline with no look of its own gets no properties, so the reading program styles it.
    if (!color && !trendline.width && !trendline.dash) return {};
    std::string out = "<c:spPr><a:ln";
    if (trendline.width && std::isfinite(*trendline.width)) out += " w=\"" + line_width_emu(*trendline.width) + "\"";
    out += " cap=\"rnd\">";
    if (color) out += "<a:solidFill>" + *color + "</a:solidFill>";
    if (trendline.dash) {
        const auto dash = static_cast<std::size_t>(*trendline.dash);
        // The enum value indexes the name table, so the table must keep LineDash's order; a value
        // past its end writes no dash.
        if (dash < std::size(DASH_NAMES)) out += "<a:prstDash val=\"" + std::string(DASH_NAMES[dash]) + "\"/>";
    }
    return out + "</a:ln></c:spPr>";
}

// The type element with its order or period, clamped to what other programs accept.
std::string type_xml(const TrendlineKind& kind) {
    struct Visit {
        std::string operator()(const TrendlineKind::Linear&) const { return type("linear"); }
        std::string operator()(const TrendlineKind::Exponential&) const { return type("exp"); }
        std::string operator()(const TrendlineKind::Logarithmic&) const { return type("log"); }
        std::string operator()(const TrendlineKind::Power&) const { return type("power"); }
        std::string operator()(const TrendlineKind::Polynomial& p) const {
            // A polynomial order of 1 is written as 2, and 9 as 6.
            return type("poly") + "<c:order val=\"" + std::to_string(std::clamp<int>(p.order, 2, 6)) + "\"/>";
        }
        std::string operator()(const TrendlineKind::MovingAverage& m) const {
            return type("movingAvg") + "<c:period val=\"" +
                   std::to_string(std::clamp<std::uint32_t>(m.period, 2, 255)) + "\"/>";
        }
        static std::string type(std::string_view name) {
            return "<c:trendlineType val=\"" + std::string(name) + "\"/>";
        }
    };
    // The cast hands std::visit the underlying variant. A kind added there needs its own overload
    // in Visit, or this stops compiling.
    return std::visit(Visit{}, static_cast<const TrendlineKind::variant&>(kind));
}

std::string extension_xml(std::string_view element, double points) {
    // Written as a negated test so that NaN is dropped along with zero and negative lengths.
    if (!(points > 0) || !std::isfinite(points)) return {};
    return "<c:" + std::string(element) + " val=\"" + xml::num(points) + "\"/>";
}

std::string flag(bool on) { return on ? "1" : "0"; }

}  // namespace

std::string trendline_xml(const Trendline& trendline, const orlith_model::workbook::Workbook& book) {
    std::string out = "<c:trendline>";
    if (trendline.name) out += "<c:name>" + xml::esc(*trendline.name) + "</c:name>";
    out += line_xml(trendline, book.theme);
    out += type_xml(trendline.kind);
    out += extension_xml("forward", trendline.forward);
    out += extension_xml("backward", trendline.backward);
    // An intercept of 0 is written, as it forces the line through the origin; only an unset one
    // leaves it free.
    if (trendline.intercept && std::isfinite(*trendline.intercept))
        out += "<c:intercept val=\"" + xml::num(*trendline.intercept) + "\"/>";
    out += "<c:dispRSqr val=\"" + flag(trendline.display_r_squared) + "\"/><c:dispEq val=\"" +
           flag(trendline.display_equation) + "\"/>";
    // The label element is needed only when there is an equation or R-squared value to show.
    if (trendline.display_r_squared || trendline.display_equation)
        out += "<c:trendlineLbl><c:numFmt formatCode=\"General\" sourceLinked=\"0\"/></c:trendlineLbl>";
    return out + "</c:trendline>";
}

// 1.5 points give 19050, negative widths give 0, and 2000 points stop at the maximum. The caller
// must keep NaN out, as line_xml does, because clamp would pass it on to the integer cast.
std::string line_width_emu(float points) {
    const double rounded = std::round(static_cast<double>(points) * EMU_PER_POINT);
    return std::to_string(static_cast<std::int64_t>(std::clamp(rounded, 0.0, MAX_LINE_EMU)));
}

}  // namespace orlith_xlsx::chart
