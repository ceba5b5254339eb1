#include "orlith_xlsx/sheet_write/cf_rule_xml.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <type_traits>
#include <variant>

#include "append.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/styles/dxfs.h"
#include "orlith_xlsx/styles/elements_xml.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "period_formula.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_model::features::CfOperator;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::features::RuleStyle;

std::string formula_el(std::string_view text) {
    return "<formula>" + xml::esc(fmla::text_to_file(text)) + "</formula>";
}

struct Ruled {
    std::string_view type;
    std::string attrs;
    std::string inner;
};

Ruled text_rule(std::string_view type, std::string_view op, std::string_view text, std::string_view formula) {
    return {type, " operator=\"" + std::string(op) + "\" text=\"" + xml::esc_attr(text) + "\"", formula_el(formula)};
}

std::string_view operator_word(CfOperator op) noexcept {
    switch (op) {
        case CfOperator::Between: return "between";
        case CfOperator::NotBetween: return "notBetween";
        case CfOperator::Equal: return "equal";
        case CfOperator::NotEqual: return "notEqual";
        case CfOperator::Greater: return "greaterThan";
        case CfOperator::Less: return "lessThan";
        case CfOperator::GreaterOrEqual: return "greaterThanOrEqual";
        case CfOperator::LessOrEqual: return "lessThanOrEqual";
    }
    return "between";
}

// The n cfvo elements an icon set writes: its own thresholds when they fit, else the
// defaults; each of its own keeps whether a value must exceed it.
std::string icon_cfvos(const CfRule::IconSet& rule) {
    std::size_t n = 3;
    if (!rule.set.empty() && rule.set[0] >= '0' && rule.set[0] <= '9')
        n = std::clamp<std::size_t>(rule.set[0] - '0', 3, 5);
    const auto gte = [&rule](std::size_t i) {
        return std::find(rule.exceed.begin(), rule.exceed.end(), i) == rule.exceed.end();
    };
    std::string out;
    if (rule.thresholds.size() != n) {
        const std::vector<CfValueKind> defaults = orlith_model::features::default_icon_thresholds(rule.set);
        if (rule.thresholds.size() + 1 != n) {
            for (const CfValueKind& t : defaults) out += cfvo_xml(t);
            return out;
        }
        out += cfvo_xml(defaults.front());
    }
    for (std::size_t i = 0; i < rule.thresholds.size(); ++i) out += cfvo_xml(rule.thresholds[i], gte(i));
    return out;
}

// Type word, own attributes and content of a rule with a look.
Ruled with_look(const CfRule& rule, const std::string& anchor) {
    return std::visit(
        [&](const auto& r) -> Ruled {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, CfRule::CellIs>) {
                std::string inner = formula_el(r.a);
                if (r.b) inner += formula_el(*r.b);
                return {"cellIs", " operator=\"" + std::string(operator_word(r.op)) + "\"", inner};
            } else if constexpr (std::is_same_v<T, CfRule::Expression>) {
                return {"expression", "", formula_el(r.formula)};
            } else if constexpr (std::is_same_v<T, CfRule::ContainsText>) {
                return text_rule("containsText", "containsText", r.text,
                                 "NOT(ISERROR(SEARCH(" + quote(r.text) + "," + anchor + ")))");
            } else if constexpr (std::is_same_v<T, CfRule::NotContainsText>) {
                return text_rule("notContainsText", "notContains", r.text,
                                 "ISERROR(SEARCH(" + quote(r.text) + "," + anchor + "))");
            } else if constexpr (std::is_same_v<T, CfRule::BeginsWith>) {
                const std::string q = quote(r.text);
                return text_rule("beginsWith", "beginsWith", r.text, "LEFT(" + anchor + ",LEN(" + q + "))=" + q);
            } else if constexpr (std::is_same_v<T, CfRule::EndsWith>) {
                const std::string q = quote(r.text);
                return text_rule("endsWith", "endsWith", r.text, "RIGHT(" + anchor + ",LEN(" + q + "))=" + q);
            } else if constexpr (std::is_same_v<T, CfRule::Blanks>) {
                return {"containsBlanks", "", formula_el("LEN(TRIM(" + anchor + "))=0")};
            } else if constexpr (std::is_same_v<T, CfRule::NoBlanks>) {
                return {"notContainsBlanks", "", formula_el("LEN(TRIM(" + anchor + "))>0")};
            } else if constexpr (std::is_same_v<T, CfRule::Errors>) {
                return {"containsErrors", "", formula_el("ISERROR(" + anchor + ")")};
            } else if constexpr (std::is_same_v<T, CfRule::NoErrors>) {
                return {"notContainsErrors", "", formula_el("NOT(ISERROR(" + anchor + "))")};
            } else if constexpr (std::is_same_v<T, CfRule::Duplicate>) {
                return {"duplicateValues", "", ""};
            } else if constexpr (std::is_same_v<T, CfRule::Unique>) {
                return {"uniqueValues", "", ""};
            } else if constexpr (std::is_same_v<T, CfRule::Top10>) {
                std::string attrs = r.percent ? " percent=\"1\"" : "";
                if (r.bottom) attrs += " bottom=\"1\"";
                append_attr(attrs, "rank", r.rank);
                return {"top10", attrs, ""};
            } else if constexpr (std::is_same_v<T, CfRule::AboveAverage>) {
                std::string attrs = r.below ? " aboveAverage=\"0\"" : "";
                if (r.equal) attrs += " equalAverage=\"1\"";
                if (r.std_dev != 0) append_attr(attrs, "stdDev", r.std_dev);
                return {"aboveAverage", attrs, ""};
            } else if constexpr (std::is_same_v<T, CfRule::TimePeriod>) {
                return {"timePeriod", " timePeriod=\"" + xml::esc_attr(r.period) + "\"",
                        formula_el(period_formula(r.period, anchor))};
            } else {
                return {};
            }
        },
        static_cast<const CfRule::variant&>(rule));
}

const RuleStyle* look_of(const CfRule& rule) {
    return std::visit(
        [](const auto& r) -> const RuleStyle* {
            if constexpr (requires { r.style; }) {
                return &r.style;
            } else {
                return nullptr;
            }
        },
        static_cast<const CfRule::variant&>(rule));
}

}  // namespace

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

std::string data_bar_id(std::uint32_t priority) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%012u", unsigned{priority});
    return "{00000000-0000-0000-0000-" + std::string(digits) + "}";
}

std::string cfvo_xml(const CfValueKind& value, bool gte) {
    const std::string attrs = std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CfValueKind::Min>) {
                return " type=\"min\"";
            } else if constexpr (std::is_same_v<T, CfValueKind::Max>) {
                return " type=\"max\"";
            } else if constexpr (std::is_same_v<T, CfValueKind::Number>) {
                return " type=\"num\" val=\"" + xml::num(v.value) + "\"";
            } else if constexpr (std::is_same_v<T, CfValueKind::Percent>) {
                return " type=\"percent\" val=\"" + xml::num(v.value) + "\"";
            } else if constexpr (std::is_same_v<T, CfValueKind::Percentile>) {
                return " type=\"percentile\" val=\"" + xml::num(v.value) + "\"";
            } else {
                return " type=\"formula\" val=\"" + xml::esc_attr(fmla::text_to_file(v.text)) + "\"";
            }
        },
        static_cast<const CfValueKind::variant&>(value));
    return "<cfvo" + attrs + (gte ? "" : " gte=\"0\"") + "/>";
}

namespace {

// An x14:cfvo's type and its formula text; none for an end.
std::pair<std::string_view, std::optional<std::string>> x14_parts(const CfValueKind& value) {
    return std::visit(
        [&](const auto& v) -> std::pair<std::string_view, std::optional<std::string>> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CfValueKind::Min>) {
                return {"min", std::nullopt};
            } else if constexpr (std::is_same_v<T, CfValueKind::Max>) {
                return {"max", std::nullopt};
            } else if constexpr (std::is_same_v<T, CfValueKind::Number>) {
                return {"num", xml::num(v.value)};
            } else if constexpr (std::is_same_v<T, CfValueKind::Percent>) {
                return {"percent", xml::num(v.value)};
            } else if constexpr (std::is_same_v<T, CfValueKind::Percentile>) {
                return {"percentile", xml::num(v.value)};
            } else {
                return {"formula", fmla::text_to_file(v.text)};
            }
        },
        static_cast<const CfValueKind::variant&>(value));
}

}  // namespace

std::string x14_cfvo_attrs(const CfValueKind& value) {
    return " type=\"" + std::string(x14_parts(value).first) + "\"";
}

std::string x14_cfvo(const CfValueKind& value, const std::string* attrs) {
    const auto [type, f] = x14_parts(value);
    const std::string head = "<x14:cfvo" + (attrs ? *attrs : x14_cfvo_attrs(value));
    if (!f) return head + "/>";
    return head + "><xm:f>" + xml::esc(*f) + "</xm:f></x14:cfvo>";
}

std::vector<const orlith_model::preserved::KeptThresholds*> kept_thresholds(const orlith_model::sheet::Sheet& sheet) {
    const auto& formats = sheet.cond_formats;
    std::vector<const orlith_model::preserved::KeptThresholds*> out(formats.size(), nullptr);
    if (!sheet.preserved) return out;
    const auto& kept = sheet.preserved->thresholds;
    std::vector<bool> used(kept.size(), false);
    for (const bool same_ranges : {true, false}) {
        for (std::size_t f = 0; f < formats.size(); ++f) {
            for (std::size_t k = 0; k < kept.size() && out[f] == nullptr; ++k) {
                if (used[k] || kept[k].rule != formats[f].rule || (same_ranges && kept[k].ranges != formats[f].ranges))
                    continue;
                out[f] = &kept[k];
                used[k] = true;
            }
        }
    }
    return out;
}

std::string cf_rule_xml(const orlith_model::features::CondFormat& format, std::uint32_t priority, write::Out& out,
                        const orlith_model::preserved::KeptThresholds* kept) {
    // The nth threshold as read where it was kept, else as written here.
    const auto cfvo = [kept](std::size_t n, const CfValueKind& value) {
        return kept && n < kept->cfvos.size() ? "<cfvo" + kept->cfvos[n] + "/>" : cfvo_xml(value);
    };
    const std::string stop = format.stop_if_true ? " stopIfTrue=\"1\"" : "";
    std::string head = " priority=\"" + std::to_string(priority) + "\"" + stop;
    if (const RuleStyle* look = look_of(format.rule)) {
        std::string anchor = "A1";
        if (!format.ranges.empty()) {
            anchor.clear();
            append_cell(anchor, format.ranges[0].start.row, format.ranges[0].start.col);
        }
        const Ruled ruled = with_look(format.rule, anchor);
        return "<cfRule type=\"" + std::string(ruled.type) + "\" dxfId=\"" +
               std::to_string(styles::dxf_id(out.dxfs, *look->value)) + "\"" + head + ruled.attrs + ">" + ruled.inner +
               "</cfRule>";
    }
    if (const auto* scale = std::get_if<CfRule::ColorScale>(&format.rule)) {
        std::string inner = "<colorScale>";
        for (std::size_t n = 0; n < scale->stops.size(); ++n) inner += cfvo(n, scale->stops[n].first);
        for (const auto& [value, color] : scale->stops) inner += "<color " + styles::color_attrs(color) + "/>";
        return "<cfRule type=\"colorScale\"" + head + ">" + inner + "</colorScale></cfRule>";
    }
    if (const auto* bar = std::get_if<CfRule::DataBar>(&format.rule)) {
        std::string xml = "<cfRule type=\"dataBar\"" + head + "><dataBar" +
                          (bar->show_value ? "" : " showValue=\"0\"") + ">" + cfvo(0, bar->min) + cfvo(1, bar->max) +
                          "<color " +
                          (bar->color == orlith_model::style::Color::Auto() ? std::string("rgb=\"FF638EC6\"")
                                                                            : styles::color_attrs(bar->color)) +
                          "/></dataBar>";
        if (!bar->gradient) {
            xml += "<extLst><ext uri=\"{B025F937-C7B1-47D3-B67F-A62EFF666E3E}\" xmlns:x14=\"" +
                   std::string(write::uri::X14_MAIN) + "\"><x14:id>" + data_bar_id(priority) +
                   "</x14:id></ext></extLst>";
        }
        return xml + "</cfRule>";
    }
    const auto& icons = std::get<CfRule::IconSet>(format.rule);
    std::string inner = "<iconSet iconSet=\"" + xml::esc_attr(icons.set) + "\"";
    if (icons.reverse) inner += " reverse=\"1\"";
    if (!icons.show_value) inner += " showValue=\"0\"";
    inner += '>';
    inner += icon_cfvos(icons);
    return "<cfRule type=\"iconSet\"" + head + ">" + inner + "</iconSet></cfRule>";
}

}  // namespace orlith_xlsx::sheet_write
