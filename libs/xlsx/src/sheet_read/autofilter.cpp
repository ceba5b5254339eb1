#include <algorithm>
#include <cmath>
#include <string>

#include "elements.h"
#include "orlith_core/addr.h"

namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::FilterCriterion;

inline constexpr double MAX_TOP_COUNT = 1'000'000'000.0;

FilterCriterion::Condition condition(const xml::El& el) {
    static constexpr std::pair<std::string_view, std::string_view> SYMBOLS[] = {
        {"lessThan", "<"},        {"lessThanOrEqual", "<="}, {"greaterThan", ">"},
        {"greaterThanOrEqual", ">="}, {"notEqual", "<>"},
    };
    std::string symbol = "=";
    for (const auto& [word, text] : SYMBOLS) {
        if (el.attr("operator") == word) symbol = text;
    }
    return {symbol, std::string(el.attr("val").value_or(""))};
}

std::optional<FilterCriterion> custom(const xml::El& el) {
    auto filters = el.kids("customFilter");
    auto it = filters.begin();
    if (it == filters.end()) return std::nullopt;
    FilterCriterion::Custom criterion{.a = condition(*it), .b = std::nullopt, .and_ = el.attr_bool("and") == true};
    if (++it != filters.end()) criterion.b = condition(*it);
    return criterion;
}

std::optional<FilterCriterion> color(const read::Ctx& ctx, const xml::El& el) {
    const auto dxf = el.attr_u32("dxfId");
    if (!dxf || *dxf >= ctx.dxf_styles.size()) return std::nullopt;
    const auto& style = ctx.dxf_styles[*dxf];
    if (el.attr_bool("cellColor") == false) return FilterCriterion::FontColor{style.font.color};
    return FilterCriterion::FillColor{style.fill.fg};
}

// The first child the column has decides, in this order.
std::optional<FilterCriterion> criterion(read::Ctx& ctx, const xml::El& column) {
    if (const xml::El* filters = column.child("filters")) {
        FilterCriterion::Values values{.values = {}, .blanks = filters->attr_bool("blank") == true};
        for (const xml::El& filter : filters->kids("filter")) {
            if (const auto val = filter.attr("val")) values.values.emplace_back(*val);
        }
        return values;
    }
    if (const xml::El* filters = column.child("customFilters")) return custom(*filters);
    if (const xml::El* top = column.child("top10")) {
        const double count = std::clamp(top->attr_f64("val").value_or(10.0), 0.0, MAX_TOP_COUNT);
        return FilterCriterion::Top10{.bottom = top->attr_bool("top") == false,
                                      .percent = top->attr_bool("percent") == true,
                                      .count = static_cast<std::uint32_t>(std::trunc(count))};
    }
    if (const xml::El* dynamic = column.child("dynamicFilter")) {
        const auto type = dynamic->attr("type");
        if (type == "aboveAverage") return FilterCriterion::AboveAverage{true};
        if (type == "belowAverage") return FilterCriterion::AboveAverage{false};
        ctx.report.warn("date filters in AutoFilters are not supported");
        return std::nullopt;
    }
    if (const xml::El* filter = column.child("colorFilter")) return color(ctx, *filter);
    if (const xml::El* icon = column.child("iconFilter")) {
        const auto set = icon->attr("iconSet");
        if (!set) return std::nullopt;
        return FilterCriterion::Icon{std::string(*set), icon->attr_u32("iconId")};
    }
    return std::nullopt;
}

}  // namespace

std::optional<orlith_model::features::AutoFilter> read_autofilter(read::Ctx& ctx, const xml::El& el) {
    const auto range = orlith_core::addr::RangeRef::parse(el.attr("ref").value_or(""));
    if (!range) return std::nullopt;
    orlith_model::features::AutoFilter filter{.range = *range, .criteria = {}};
    for (const xml::El& column : el.kids("filterColumn")) {
        const auto id = column.attr_u32("colId");
        if (!id) continue;
        if (auto found = criterion(ctx, column)) filter.criteria.emplace_back(*id, std::move(*found));
    }
    return filter;
}

}  // namespace orlith_xlsx::sheet_read
