#include <type_traits>
#include <variant>

#include "append.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_model::features::FilterCriterion;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;

std::string_view operator_attr(std::string_view op) noexcept {
    op = orlith_core::utf8::trim(op);
    if (op == "<=") return " operator=\"lessThanOrEqual\"";
    if (op == "<>") return " operator=\"notEqual\"";
    if (op == ">=") return " operator=\"greaterThanOrEqual\"";
    if (op == "<") return " operator=\"lessThan\"";
    if (op == ">") return " operator=\"greaterThan\"";
    return "";
}

void condition(std::string& out, const FilterCriterion::Condition& c) {
    out += "<customFilter";
    out += operator_attr(c.first);
    out += " val=\"" + xml::esc_attr(c.second) + "\"/>";
}

void criterion(std::string& out, const FilterCriterion& crit, write::Out& package) {
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, FilterCriterion::Values>) {
                out += c.blanks ? "<filters blank=\"1\">" : "<filters>";
                for (const auto& v : c.values) out += "<filter val=\"" + xml::esc_attr(v) + "\"/>";
                out += "</filters>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::Custom>) {
                out += c.and_ ? "<customFilters and=\"1\">" : "<customFilters>";
                condition(out, c.a);
                if (c.b) condition(out, *c.b);
                out += "</customFilters>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::Top10>) {
                out += "<top10";
                if (c.bottom) out += " top=\"0\"";
                if (c.percent) out += " percent=\"1\"";
                append_attr(out, "val", c.count);
                out += "/>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::AboveAverage>) {
                out += c.above ? "<dynamicFilter type=\"aboveAverage\"/>" : "<dynamicFilter type=\"belowAverage\"/>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::FillColor>) {
                Style style;
                style.fill.pattern = PatternType::Solid;
                style.fill.fg = c.color;
                style.fill.bg = Color::Auto();
                out += "<colorFilter";
                append_attr(out, "dxfId", styles::dxf_id(package.dxfs, style));
                out += "/>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::FontColor>) {
                Style style;
                style.font.color = c.color;
                out += "<colorFilter";
                append_attr(out, "dxfId", styles::dxf_id(package.dxfs, style));
                out += " cellColor=\"0\"/>";
            } else {
                out += "<iconFilter iconSet=\"" + xml::esc_attr(c.set) + "\"";
                if (c.id) append_attr(out, "iconId", *c.id);
                out += "/>";
            }
        },
        static_cast<const FilterCriterion::variant&>(crit));
}

}  // namespace

std::string autofilter_xml(const orlith_core::addr::RangeRef& range,
                           const orlith_model::features::ColumnCriteria& criteria, write::Out& out) {
    std::string xml = "<autoFilter ref=\"" + range.a1() + "\"";
    if (criteria.empty()) return xml + "/>";
    xml += '>';
    for (const auto& [col, crit] : criteria) {
        xml += "<filterColumn";
        append_attr(xml, "colId", col);
        xml += '>';
        criterion(xml, crit, out);
        xml += "</filterColumn>";
    }
    return xml + "</autoFilter>";
}

}  // namespace orlith_xlsx::sheet_write
