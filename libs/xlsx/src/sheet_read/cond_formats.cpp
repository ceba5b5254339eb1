/*
 * Turns the cfRule children of one element into model rules in pass.sheet.cond_formats, all
 * sharing the ranges of the element's sqref. The type attribute picks the path: colour scales,
 * data bars and icon sets are read from a child element of their own, while other kinds first have
 * their style, formulas and text gathered. Two side records use the rule's index in cond_formats:
 * threshold attributes the writer would word differently, and the extension id by which the
 * extension list finds the rule again. keep_thresholds resolves those indexes at the end, so it
 * must run after both have been read and before cond_formats is reordered.
 */
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "elements.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/sheet_write/cf_rule_xml.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/xml/el_write.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::features::RuleStyle;

// What every rule of one element carries before its kind is read.
struct RuleParts {
    RuleStyle style;
    std::vector<std::string> formulas;
    std::string text;

    // A rule that needs a formula but has none gets an empty string here instead of being dropped.
    std::string first() const { return formulas.empty() ? std::string() : formulas.front(); }
};

// The first ext with an id child decides, even if its text trims to nothing; read_cf treats an
// empty result as no id.
std::string extension_id(const xml::El& rule) {
    const xml::El* list = rule.child("extLst");
    if (list == nullptr) return {};
    for (const xml::El& ext : list->kids("ext")) {
        if (const xml::El* id = ext.child("id")) return std::string(orlith_core::utf8::trim(id->text));
    }
    return {};
}

// The attributes of the thresholds as read, one text each; none when the writer writes
// them all as read, or when they are not the rule's thresholds one for one.
std::vector<std::string> file_cfvos(const xml::El& parent, std::span<const CfValueKind> values) {
    std::vector<std::string> texts;
    bool differs = false;
    for (const xml::El& el : parent.kids("cfvo")) {
        // Only attributes are kept, so a threshold with children could not be restored from them.
        // One threshold more than the rule holds breaks the pairing by position. Either case gives
        // up the whole list, not just that entry.
        if (!el.children.empty() || texts.size() == values.size()) return {};
        texts.push_back(xml::attrs_text(el));
        // The text was just pushed, so size() - 1 is the index of its value. One difference is
        // enough to keep the texts of all thresholds.
        differs = differs || "<cfvo" + texts.back() + "/>" != sheet_write::cfvo_xml(values[texts.size() - 1]);
    }
    if (!differs || texts.size() != values.size()) return {};
    return texts;
}

// The rule's thresholds as they stand in the file, for a colour scale or data bar.
std::vector<std::string> file_cfvos(const xml::El& rule, const CfRule& read) {
    // The child is dereferenced unchecked because scale_or_icons yields a ColorScale only after
    // finding it; the same holds for the data bar below. The stops may be fewer than the cfvo
    // elements: with three cfvo and two colours there are two stops, the third cfvo exceeds them
    // and no texts are kept.
    if (const auto* scale = std::get_if<CfRule::ColorScale>(&read)) {
        std::vector<CfValueKind> values;
        for (const auto& stop : scale->stops) values.push_back(stop.first);
        return file_cfvos(*rule.child("colorScale"), values);
    }
    // A bar with a single cfvo had its max filled in by data_bar, so one text stands against two
    // values and nothing is kept.
    if (const auto* bar = std::get_if<CfRule::DataBar>(&read)) return file_cfvos(*rule.child("dataBar"), std::array{bar->min, bar->max});
    return {};
}

// Missing thresholds fall back to Min for the lower end and Max for the upper. The gradient starts
// out true because the base element is not asked for it; apply_bar_extension may switch it off
// later.
std::optional<CfRule> data_bar(const Pass& pass, const xml::El& rule) {
    const xml::El* bar = rule.child("dataBar");
    if (bar == nullptr) return std::nullopt;
    auto values = cfvos(*bar, "cfvo");
    const xml::El* color = bar->child("color");
    return CfRule::DataBar{
        .min = !values.empty() ? values[0] : CfValueKind::Min{},
        .max = values.size() > 1 ? values[1] : CfValueKind::Max{},
        .color = color != nullptr ? styles::read_color(*color, pass.ctx.indexed_colors) : orlith_model::style::Color{},
        .gradient = true,
        .show_value = bar->attr_bool("showValue") != false,
    };
}

std::optional<CfRule> scale_or_icons(const Pass& pass, const xml::El& rule, std::string_view type) {
    if (type == "dataBar") return data_bar(pass, rule);
    if (type == "colorScale") {
        const xml::El* scale = rule.child("colorScale");
        if (scale == nullptr) return std::nullopt;
        return CfRule::ColorScale{color_stops(cfvos(*scale, "cfvo"), *scale, pass.ctx)};
    }
    // read_cf sends only three types here, so what is left at this point is an icon set. Comparing
    // with != false makes an absent showValue count as true, while == true makes an absent reverse
    // count as false.
    const xml::El* icons = rule.child("iconSet");
    if (icons == nullptr) return std::nullopt;
    return CfRule::IconSet{
        .set = std::string(icons->attr("iconSet").value_or("3TrafficLights1")),
        .thresholds = cfvos(*icons, "cfvo"),
        .reverse = icons->attr_bool("reverse") == true,
        .show_value = icons->attr_bool("showValue") != false,
        .exceed = exceeded(*icons, "cfvo"),
    };
}

// None for a type outside the eighteen kinds; the three kinds without a style are read apart.
std::optional<CfRule> styled_rule(const xml::El& rule, std::string_view type, RuleParts&& parts) {
    // A reference into parts, copied into whichever rule is returned.
    auto& style = parts.style;
    if (type == "cellIs") {
        CfRule::CellIs cell{.op = cf_op(rule.attr("operator")), .a = parts.first(), .b = std::nullopt, .style = style};
        // The second formula is kept whatever the operator is, and further ones are ignored.
        if (parts.formulas.size() > 1) cell.b = parts.formulas[1];
        return cell;
    }
    if (type == "expression") return CfRule::Expression{parts.first(), style};
    if (type == "containsText") return CfRule::ContainsText{std::move(parts.text), style};
    if (type == "notContainsText") return CfRule::NotContainsText{std::move(parts.text), style};
    if (type == "beginsWith") return CfRule::BeginsWith{std::move(parts.text), style};
    if (type == "endsWith") return CfRule::EndsWith{std::move(parts.text), style};
    if (type == "containsBlanks") return CfRule::Blanks{style};
    if (type == "notContainsBlanks") return CfRule::NoBlanks{style};
    if (type == "containsErrors") return CfRule::Errors{style};
    if (type == "notContainsErrors") return CfRule::NoErrors{style};
    if (type == "duplicateValues") return CfRule::Duplicate{style};
    if (type == "uniqueValues") return CfRule::Unique{style};
    if (type == "top10") {
        return CfRule::Top10{.bottom = rule.attr_bool("bottom") == true,
                             .percent = rule.attr_bool("percent") == true,
                             .rank = rule.attr_u32("rank").value_or(10),
                             .style = style};
    }
    if (type == "aboveAverage") {
        // The attribute has the opposite sense of the field: aboveAverage="0" gives below = true,
        // and an absent one gives false. stdDev is capped before it is narrowed to eight bits, so
        // 256 becomes 3 and does not wrap to 0.
        return CfRule::AboveAverage{.below = rule.attr_bool("aboveAverage") == false,
                                    .equal = rule.attr_bool("equalAverage") == true,
                                    .std_dev = static_cast<std::uint8_t>(std::min(rule.attr_u32("stdDev").value_or(0), 3u)),
                                    .style = style};
    }
    if (type == "timePeriod") return CfRule::TimePeriod{std::string(rule.attr("timePeriod").value_or("today")), style};
    // read_cf turns this into a warning that names the type.
    return std::nullopt;
}

RuleParts parts_of(const Pass& pass, const xml::El& rule) {
    RuleParts parts;
    const auto dxf = rule.attr_u32("dxfId");
    // An absent dxfId, or one past the table, gives a default style and the rule survives. With
    // four dxf styles the ids 0 to 3 are found and 4 is not.
    parts.style.value = orlith_core::Shared<orlith_model::style::Style>(
        dxf && *dxf < pass.ctx.dxf_styles.size() ? pass.ctx.dxf_styles[*dxf] : orlith_model::style::Style{});
    for (const xml::El& formula : rule.kids("formula")) {
        parts.formulas.push_back(fmla::from_file(orlith_core::utf8::trim(formula.text)));
    }
    parts.text = std::string(rule.attr("text").value_or(""));
    return parts;
}

}  // namespace

// Appends one record per readable rule. An element whose sqref yields no ranges is skipped whole,
// without a warning, since its rules would apply nowhere.
void read_cf(Pass& pass, const xml::El& el) {
    const auto ranges = read_sqref(el.attr("sqref").value_or(""));
    if (ranges.empty()) return;
    for (const xml::El& rule : el.kids("cfRule")) {
        const std::string_view type = rule.attr("type").value_or("");
        std::optional<CfRule> read;
        if (type == "colorScale" || type == "dataBar" || type == "iconSet") {
            read = scale_or_icons(pass, rule, type);
            if (!read) continue;  // a rule without its child element is dropped silently
        } else {
            read = styled_rule(rule, type, parts_of(pass, rule));
            if (!read) {
                pass.ctx.report.warn("conditional format type \"" + std::string(type) + "\" is not supported");
                continue;
            }
        }
        // Before the push_back below, size() is the index this rule is about to get. Both side
        // records therefore have to be made after the last continue and before the push, or they
        // would point at another rule.
        if (auto texts = file_cfvos(rule, *read); !texts.empty())
            pass.cfvo_texts[pass.sheet.cond_formats.size()].cfvos = std::move(texts);
        if (std::string id = extension_id(rule); !id.empty()) {
            // try_emplace leaves an existing entry alone, so the first rule with a given id keeps
            // it.
            pass.ctx.rule_ids.try_emplace(std::move(id), pass.sheet.cond_formats.size());
        }
        pass.sheet.cond_formats.push_back({.ranges = ranges,
                                           .rule = std::move(*read),
                                           .priority = rule.attr_u32("priority").value_or(0),
                                           .stop_if_true = rule.attr_bool("stopIfTrue") == true});
    }
}

// Stores the ranges and the rule beside the texts in place of the index, so an entry can be
// matched without the position in cond_formats. Either text list may be empty, as the base and the
// extension thresholds are recorded independently.
void keep_thresholds(const Pass& pass, orlith_model::preserved::Preserved& into) {
    for (const auto& [index, texts] : pass.cfvo_texts) {
        const auto& format = pass.sheet.cond_formats[index];
        into.thresholds.push_back({format.ranges, format.rule, texts.cfvos, texts.x14_cfvos});
    }
}

// Serves the extension list too, through read_ext_list. Validations that cannot be read are left
// out without a warning.
void read_validations(Pass& pass, const xml::El& el) {
    for (const xml::El& validation : el.kids("dataValidation")) {
        if (auto read = read_validation(validation)) pass.sheet.validations.push_back(std::move(*read));
    }
}

void read_sheet_autofilter(Pass& pass, const xml::El& el) { pass.sheet.autofilter = read_autofilter(pass.ctx, el); }

}  // namespace orlith_xlsx::sheet_read
