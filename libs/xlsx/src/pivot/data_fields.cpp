/*
 * Reads the values area of a pivot table definition, and lists the calculated fields of its cache.
 * read_data_fields resolves each dataField against the cache by index, then picks its function,
 * show-as mode, number format and name through the helpers above it. An unknown function or mode
 * adds a warning and falls back to Sum or to normal display, so the value itself is kept.
 * calculated_fields needs only the cache.
 */
#include "data_fields.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/tables/builtin_formats.h"

namespace orlith_xlsx::pivot {
namespace {

using namespace orlith_model::features;

struct Function {
    std::string_view subtotal;
    PivotFunc func;
    std::string_view display;  // in default value names such as "Sum of Revenue"
};

// Sum must stay first, because function_of returns entry 0 both for a missing subtotal and for an
// unknown one. Count and countNums share a display word, so a countNums value over Price is named
// "Count of Price" by default.
constexpr std::array<Function, 11> FUNCTIONS = {{
    {"sum", PivotFunc::Sum, "Sum"},
    {"count", PivotFunc::Count, "Count"},
    {"average", PivotFunc::Average, "Average"},
    {"max", PivotFunc::Max, "Max"},
    {"min", PivotFunc::Min, "Min"},
    {"product", PivotFunc::Product, "Product"},
    {"countNums", PivotFunc::CountNumbers, "Count"},
    {"stdDev", PivotFunc::StdDev, "StdDev"},
    {"stdDevp", PivotFunc::StdDevP, "StdDevp"},
    {"var", PivotFunc::Var, "Var"},
    {"varp", PivotFunc::VarP, "Varp"},
}};

const Function& function_of(ReadReport& report, const xml::El& field) {
    const auto subtotal = field.attr("subtotal");
    if (!subtotal) return FUNCTIONS[0];
    for (const Function& f : FUNCTIONS) {
        if (f.subtotal == *subtotal) return f;
    }
    report.warn("PivotTable function " + std::string(*subtotal) + " is not supported; using Sum");
    return FUNCTIONS[0];
}

// The show-as mode of a newer program's extension data field, which wins when present.
std::optional<std::string_view> extension_show_as(const xml::El& field) {
    const xml::El* list = field.child("extLst");
    if (list == nullptr) return std::nullopt;
    for (const xml::El& ext : list->kids("ext")) {
        const xml::El* inner = ext.child("dataField");
        // An ext without a dataField or without the attribute is passed over, so the first one
        // that states a mode decides.
        if (const auto mode = inner != nullptr ? inner->attr("pivotShowAs") : std::nullopt) return mode;
    }
    return std::nullopt;
}

// Once an extension mode exists, showDataAs is never consulted: an unsupported extension mode
// gives Normal even if showDataAs holds a supported one.
PivotShowAs show_as_of(ReadReport& report, const xml::El& field) {
    if (const auto mode = extension_show_as(field)) {
        if (*mode == "rankDescending") return PivotShowAs::Rank;
        report.warn("PivotTable show-values-as " + std::string(*mode) + " is not supported");
        return PivotShowAs::Normal;
    }
    const std::string_view mode = field.attr("showDataAs").value_or("normal");
    if (mode == "normal") return PivotShowAs::Normal;
    if (mode == "percentOfTotal") return PivotShowAs::PercentOfGrandTotal;
    if (mode == "percentOfCol") return PivotShowAs::PercentOfColumnTotal;
    if (mode == "percentOfRow") return PivotShowAs::PercentOfRowTotal;
    if (mode == "runTotal") return PivotShowAs::RunningTotal;
    report.warn("PivotTable show-values-as " + std::string(mode) + " is not supported");
    return PivotShowAs::Normal;
}

std::optional<std::string> number_format_of(const read::Ctx& ctx, const xml::El& field) {
    const auto id = field.attr_u32("numFmtId");
    // Id 0 is the General format, so it counts as no format, like a missing id.
    if (!id || *id == 0) return std::nullopt;
    // Built-in codes are tried before the workbook's own formats, so a custom entry under a
    // built-in id has no effect here. An id found in neither gives none, without a warning.
    if (const auto code = tables::builtin_format(*id)) return std::string(*code);
    const auto custom = ctx.num_fmts.find(*id);
    return custom != ctx.num_fmts.end() ? std::optional(custom->second.str()) : std::nullopt;
}

}  // namespace

std::vector<PivotValue> read_data_fields(read::Ctx& ctx, const xml::El& table, const CacheIn& cache) {
    std::vector<PivotValue> values;
    const xml::El* list = table.child("dataFields");
    if (list == nullptr) return values;
    for (const xml::El& field : list->kids("dataField")) {
        const auto fld = field.attr_u32("fld");
        // A value with a missing or out-of-range field index is dropped silently, and before the
        // helpers run, so it causes no warnings about its function or mode either.
        if (!fld || *fld >= cache.fields.size()) continue;
        const std::string& column = cache.fields[*fld].name;
        const Function& function = function_of(ctx.report, field);
        PivotValue value;
        value.source_col = column;
        value.func = function.func;
        value.show_as = show_as_of(ctx.report, field);
        value.number_format = number_format_of(ctx, field);
        const auto name = field.attr("name");
        // Only a missing name gets the default; an empty name attribute is kept as it is.
        value.name = name ? std::string(*name) : std::string(function.display) + " of " + column;
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<PivotCalcField> calculated_fields(const CacheIn& cache) {
    std::vector<PivotCalcField> fields;
    std::unordered_set<std::string> names;  // lower-cased once each
    for (const FieldIn& field : cache.fields) {
        // Fields with a blank name are skipped before they reach the set of names.
        if (!field.formula || orlith_core::utf8::trim(field.name).empty()) continue;
        // The full name is compared, without trimming: "Margin" and "margin" are duplicates,
        // "Margin" and "Margin " are not.
        if (!names.insert(orlith_core::case_map::lower(field.name)).second) continue;
        const std::string_view formula = orlith_core::utf8::trim(*field.formula);
        // The result starts with exactly one added equals sign or the formula's own: both
        // "Price*2" and "=Price*2" give "=Price*2".
        fields.push_back(PivotCalcField{field.name, formula.starts_with('=') ? std::string(formula)
                                                                             : "=" + std::string(formula)});
    }
    return fields;
}

}  // namespace orlith_xlsx::pivot
