#include <string>
#include <utility>

#include "elements.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/styles/read.h"

// Thresholds, operators and colour stops of conditional formats and validations.
namespace orlith_xlsx::sheet_read {

using orlith_model::features::CfOperator;
using orlith_model::features::CfValueKind;

CfValueKind cfvo(const xml::El& el) {
    const std::string_view val = el.attr("val").value_or("");
    const std::string_view type = el.attr("type").value_or("num");
    if (type == "min" || type == "autoMin") return CfValueKind::Min{};
    if (type == "max" || type == "autoMax") return CfValueKind::Max{};
    if (type == "formula") return CfValueKind::Formula{fmla::from_file(val)};
    // A reference or any other formula in a number's place stays a formula.
    const auto number = el.attr_f64("val");
    if (!number) return CfValueKind::Formula{fmla::from_file(val)};
    if (type == "percent") return CfValueKind::Percent{*number};
    if (type == "percentile") return CfValueKind::Percentile{*number};
    return CfValueKind::Number{*number};
}

std::vector<CfValueKind> cfvos(const xml::El& el, std::string_view child) {
    std::vector<CfValueKind> values;
    for (const xml::El& value : el.kids(child)) {
        const xml::El* f = value.child("f");
        if (value.attr("val") || f == nullptr) {
            values.push_back(cfvo(value));
            continue;
        }
        xml::El with_val{.name = value.name, .attrs = value.attrs, .children = {}, .text = {}};
        with_val.attrs.push_back({"val", f->text});
        values.push_back(cfvo(with_val));
    }
    return values;
}

std::vector<std::uint32_t> exceeded(const xml::El& el, std::string_view child) {
    std::vector<std::uint32_t> indexes;
    std::uint32_t i = 0;
    for (const xml::El& value : el.kids(child)) {
        if (value.attr_bool("gte") == false) indexes.push_back(i);
        ++i;
    }
    return indexes;
}

std::vector<orlith_model::features::ColorScaleStop> color_stops(std::vector<CfValueKind> values, const xml::El& el,
                                                                const read::Ctx& ctx) {
    std::vector<orlith_model::features::ColorScaleStop> stops;
    auto value = values.begin();
    for (const xml::El& color : el.kids("color")) {
        if (value == values.end()) break;
        stops.emplace_back(std::move(*value++), styles::read_color(color, ctx.indexed_colors));
    }
    return stops;
}

CfOperator cf_op(std::optional<std::string_view> word) {
    static constexpr std::pair<std::string_view, CfOperator> WORDS[] = {
        {"between", CfOperator::Between},
        {"notBetween", CfOperator::NotBetween},
        {"equal", CfOperator::Equal},
        {"notEqual", CfOperator::NotEqual},
        {"greaterThan", CfOperator::Greater},
        {"lessThan", CfOperator::Less},
        {"greaterThanOrEqual", CfOperator::GreaterOrEqual},
        {"lessThanOrEqual", CfOperator::LessOrEqual},
    };
    for (const auto& [text, op] : WORDS) {
        if (word == text) return op;
    }
    return CfOperator::Between;
}

}  // namespace orlith_xlsx::sheet_read
