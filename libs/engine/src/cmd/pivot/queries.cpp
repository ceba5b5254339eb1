/*
 * Describes pivot tables as JSON without changing the workbook. pivot_json turns one definition
 * into an object and serves both queries: `list` calls it for each pivot table on each sheet,
 * while `fields` calls it for one and adds the source's columns, the calculated fields and the
 * record count. Enum settings are written as words by using the enum value as an index into the
 * word tables, so those tables have to stay in step with the enums.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using nlohmann::json;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotLayout;
using orlith_model::features::PivotShowAs;
using orlith_model::features::PivotSort;
using orlith_model::features::PivotValue;

// The words the setting commands accept, so a described value can be passed back.
constexpr const char* FUNC_PARAM_WORDS[] = {"sum",     "count",  "average", "max", "min", "product",
                                            "countNumbers", "stdDev", "stdDevP", "var", "varP"};
// Lowercased, these words are keys of the SHOW_AS table that the value settings command reads, so
// a new entry belongs in both places.
constexpr const char* SHOW_AS_WORDS[] = {"normal",           "percentOfGrandTotal", "percentOfColumnTotal",
                                         "percentOfRowTotal", "runningTotal",        "rank"};
constexpr const char* LAYOUT_WORDS[] = {"compact", "outline", "tabular"};
constexpr const char* SORT_WORDS[] = {"asc", "desc", "none"};
// The plural forms are also keys of the GROUPS table behind group_param, which keeps a described
// group valid as input.
constexpr const char* GROUP_WORDS[] = {"none", "years", "quarters", "months", "days"};

// The index isn't checked. A table must follow its enum's declaration order and have a word for
// each enumerator; one added in the middle of the enum would shift the words after it.
template <std::size_t N, typename E>
const char* word(const char* const (&words)[N], E value) {
    return words[static_cast<std::size_t>(value)];
}

json field_json(const PivotField& field) {
    return {{"collapsed", field.collapsed_items},
            {"field", field.source_col},
            {"group", word(GROUP_WORDS, field.date_group)},
            {"sort", word(SORT_WORDS, field.sort)}};
}

json value_json(const PivotValue& value) {
    return {{"field", value.source_col},
            {"func", word(FUNC_PARAM_WORDS, value.func)},
            {"name", value.name},
            {"numberFormat", value.number_format ? json(*value.number_format) : json(nullptr)},
            {"showAs", word(SHOW_AS_WORDS, value.show_as)}};
}

// `report` is false when the field also sits in the rows or columns, since the filter then narrows
// an axis field. `selected` is null when the filter holds no selection, which differs from an
// empty list.
json filter_json(const PivotTable& def, const PivotFilter& filter) {
    return {{"field", filter.source_col},
            {"report", !in_axes(def, filter.source_col)},
            {"selected", filter.selected ? json(*filter.selected) : json(nullptr)}};
}

template <typename List, typename Fn>
json each(const List& list, Fn&& to_json) {
    // Starting from an explicit array makes an empty list come out as [], where a default json
    // would be null.
    json out = json::array();
    for (const auto& item : list) out.push_back(to_json(item));
    return out;
}

bool valued(const PivotTable& def, std::string_view name) {
    return std::any_of(def.values.begin(), def.values.end(),
                       [&](const PivotValue& value) { return eq_ignore_ascii_case(value.source_col, name); });
}

// The areas a source column is used in, in area order.
json areas_of(const PivotTable& def, std::string_view name) {
    const auto named = [&](const auto& field) { return eq_ignore_ascii_case(field.source_col, name); };
    json areas = json::array();
    if (std::any_of(def.rows.begin(), def.rows.end(), named)) areas.push_back("rows");
    if (std::any_of(def.columns.begin(), def.columns.end(), named)) areas.push_back("columns");
    if (valued(def, name)) areas.push_back("values");
    // A filter on a field in the rows or columns isn't reported as an area of its own. "Region" in
    // both rows and filters gives ["rows"], in line with the `report` flag of filter_json.
    if (std::any_of(def.filters.begin(), def.filters.end(), named) && !in_axes(def, name)) areas.push_back("filters");
    return areas;
}

// names, dates and numeric run in parallel, one entry per source column. Up to five distinct
// labels serve as samples, taken with no date grouping, so dates aren't merged into periods.
json source_fields(const orlith_model::workbook::Workbook& wb, const PivotTable& def, const pv::Source& source) {
    json out = json::array();
    for (std::size_t c = 0; c < source.width(); ++c) {
        out.push_back({{"areas", areas_of(def, source.names[c])},
                       {"date", static_cast<bool>(source.dates[c])},
                       {"name", source.names[c]},
                       {"numeric", static_cast<bool>(source.numeric[c])},
                       {"samples", pv::distinct_labels(wb, source, c, PivotDateGroup::None, 5)}});
    }
    return out;
}

// Has the same keys as a source column plus `calculated` and `formula`, so a reader can treat both
// alike. Only the values area is looked at, and the samples stay empty because no source column
// stands behind the field.
json calculated_field(const PivotTable& def, const orlith_model::features::PivotCalcField& field) {
    return {{"areas", valued(def, field.name) ? json::array({"values"}) : json::array()},
            {"calculated", true},
            {"date", false},
            {"formula", field.formula},
            {"name", field.name},
            {"numeric", true},
            {"samples", json::array()}};
}

}  // namespace

json pivot_json(std::span<const orlith_model::workbook::SheetHandle> sheets, std::size_t sheet,
                const PivotTable& def) {
    json out = json::object();
    // Rows are held from zero and shown from one, so row 2 in column 0 reads "A3". Adding 1ULL
    // widens the sum first, so the largest row number can't wrap to zero.
    out["anchor"] = orlith_core::addr::col_to_letters(def.anchor.col) + std::to_string(def.anchor.row + 1ULL);
    out["calculatedFields"] = each(def.calculated_fields, [](const auto& field) {
        return json{{"formula", field.formula}, {"name", field.name}};
    });
    out["columns"] = each(def.columns, field_json);
    out["filters"] = each(def.filters, [&](const PivotFilter& filter) { return filter_json(def, filter); });
    out["grandTotalsCols"] = def.grand_totals_cols;
    out["grandTotalsRows"] = def.grand_totals_rows;
    out["id"] = def.id;
    out["layout"] = word(LAYOUT_WORDS, def.layout);
    out["name"] = def.name;
    out["range"] = def.last_range ? json(def.last_range->a1()) : json(nullptr);
    out["rows"] = each(def.rows, field_json);
    // A sheet index out of range gives an empty name instead of reading past the end.
    out["sheet"] = sheet < sheets.size() ? sheets[sheet]->name : std::string();
    out["showHeaders"] = def.show_headers;
    out["source"] = def.source;
    out["style"] = def.style;
    // Two flags fold into one word: `subtotals_top` matters only while subtotals are on.
    out["subtotals"] = !def.subtotals ? "none" : def.subtotals_top ? "top" : "bottom";
    out["values"] = each(def.values, value_json);
    out["valuesOnRows"] = def.values_on_rows;
    out["valuesPosition"] = def.values_position ? json(*def.values_position) : json(nullptr);
    return out;
}

// An unreadable source doesn't fail the query. The definition and its calculated fields are still
// returned, with `error` taking the place of `records`, so a pivot table whose source is gone can
// still be shown.
Reply fields(Session& session, const nlohmann::json& params) {
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const auto* sheet = wb.sheet(found->sheet);
    if (!sheet || found->index >= sheet->pivots.size()) return other("There's no such PivotTable.");
    const PivotTable& def = sheet->pivots[found->index];
    json out = pivot_json(wb.sheets, found->sheet, def);
    // The pivot table's own sheet is passed along with the source text, not the active sheet.
    auto source = pv::read_source(wb, def.source, found->sheet);
    json list = source ? source_fields(wb, def, *source) : json::array();
    for (const auto& field : def.calculated_fields) list.push_back(calculated_field(def, field));
    out["fields"] = std::move(list);
    if (source) {
        out["records"] = source->row_count();
    } else {
        out["error"] = source.error();
    }
    return out;
}

// The result follows sheet order, then the order of pivot tables within a sheet; a workbook
// without any gives an empty array.
Reply list(Session& session, const nlohmann::json&) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    json out = json::array();
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        for (const auto& def : wb.sheet(s)->pivots) out.push_back(pivot_json(wb.sheets, s, def));
    }
    return out;
}

}  // namespace orlith_engine::cmd::pivot
