/*
 * Turns the JSON parameters of the pivot commands into checked values and settles names against a
 * pivot table definition or its source. Area, function and date group words share one
 * case-insensitive table lookup, while field names are matched ignoring ASCII case and come back
 * in their stored spelling. Finding the source is the longest path: explicit text first, then the
 * table under the active cell, then a range worked out from the selection. Nothing here edits the
 * session, though axis_field hands its caller a pointer through which the definition can be
 * changed.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/refs.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::utf8::ascii_lowercase;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_core::utf8::trim;

// The text is lowercased before the comparison, so the words in a table must be written in lower
// case or they can never match. Missing text and an unknown word both give nullopt; a caller that
// has to tell them apart must test the text first, as area_param does.
template <typename T, std::size_t N>
std::optional<T> look_up(const std::pair<std::string_view, T> (&words)[N], std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const std::string lower = ascii_lowercase(*text);
    for (const auto& [word, value] : words) {
        if (word == lower) return value;
    }
    return std::nullopt;
}

// Maps each accepted spelling to the one area name that the rest of the command code gets, so
// "data" and "value" both become "values".
constexpr std::pair<std::string_view, std::string_view> AREA_WORDS[] = {
    {"row", "rows"},     {"rows", "rows"},     {"cols", "columns"},  {"column", "columns"}, {"columns", "columns"},
    {"data", "values"},  {"value", "values"},  {"values", "values"}, {"filter", "filters"}, {"filters", "filters"},
};

// Keys are lower case because of look_up: "countNumbers" is lowered to "countnumbers" and found
// here. Several words may share a function, as "avg" and "mean" do.
constexpr std::pair<std::string_view, PivotFunc> FUNCS[] = {
    {"sum", PivotFunc::Sum},
    {"count", PivotFunc::Count},
    {"counta", PivotFunc::Count},
    {"average", PivotFunc::Average},
    {"avg", PivotFunc::Average},
    {"mean", PivotFunc::Average},
    {"max", PivotFunc::Max},
    {"min", PivotFunc::Min},
    {"product", PivotFunc::Product},
    {"countnumbers", PivotFunc::CountNumbers},
    {"countnums", PivotFunc::CountNumbers},
    {"count numbers", PivotFunc::CountNumbers},
    {"stddev", PivotFunc::StdDev},
    {"stddevp", PivotFunc::StdDevP},
    {"var", PivotFunc::Var},
    {"varp", PivotFunc::VarP},
};

// "none" and "ungroup" give PivotDateGroup::None, a real answer that differs from the nullopt
// returned for an unknown word.
constexpr std::pair<std::string_view, PivotDateGroup> GROUPS[] = {
    {"none", PivotDateGroup::None},         {"ungroup", PivotDateGroup::None},  {"year", PivotDateGroup::Years},
    {"years", PivotDateGroup::Years},       {"quarter", PivotDateGroup::Quarters},
    {"quarters", PivotDateGroup::Quarters}, {"month", PivotDateGroup::Months},  {"months", PivotDateGroup::Months},
    {"day", PivotDateGroup::Days},          {"days", PivotDateGroup::Days},
};

EngineError no_field(std::string_view command, std::string_view name) {
    return bad(command, "no field `" + std::string(name) + "` in the source data");
}

// Returns the column's own spelling, so "sales" yields "Sales" when the source has that. If two
// columns differ only in case, the first one wins.
std::optional<std::string> source_name(const pv::Source& source, std::string_view name) {
    for (const auto& column : source.names) {
        if (eq_ignore_ascii_case(column, name)) return column;
    }
    return std::nullopt;
}

// The range a source defaults to on the active sheet: the selection cut to the
// used range, else the current region of the active cell.
RangeRef default_range(const orlith_model::sheet::Sheet& sheet, const selection::Selection& sel) {
    // Only the last selected range counts, and only when it spans more than one cell; a single
    // cell falls through to the current region.
    if (!sel.ranges.empty() && sel.ranges.back().start != sel.ranges.back().end) {
        const RangeRef picked = sel.ranges.back();
        const auto used = sheet.used_range();
        if (!used) return picked;
        // The overlap takes the larger start and the smaller end. With A1:D20 in use, a selection
        // of A1:C500 becomes A1:C20.
        const RangeRef cut{{std::max(picked.start.row, used->start.row), std::max(picked.start.col, used->start.col)},
                           {std::min(picked.end.row, used->end.row), std::min(picked.end.col, used->end.col)}};
        // Ranges that don't overlap give a start past the end: F1:G5 against A1:D20 would start at
        // column F and end at D. The selection is then kept uncut rather than returned as an
        // inverted range.
        if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return picked;
        return cut;
    }
    return selection::current_region(sheet, sel.active.row, sel.active.col);
}

}  // namespace

orlith_core::Result<std::string, EngineError> field_param(std::string_view command, const nlohmann::json& params) {
    if (auto field = str_param(params, "field")) return std::string(*field);
    return bad(command, "missing `field`");
}

// Absent text is handled before the lookup so that the two failures get different messages.
orlith_core::Result<std::string, EngineError> area_param(std::string_view command,
                                                         std::optional<std::string_view> text) {
    if (!text) return bad(command, "missing `area` (rows|columns|values|filters)");
    if (auto area = look_up(AREA_WORDS, text)) return std::string(*area);
    return bad(command, "unknown area `" + ascii_lowercase(*text) + "` (rows|columns|values|filters)");
}

std::optional<PivotFunc> func_param(std::optional<std::string_view> text) { return look_up(FUNCS, text); }

std::optional<PivotDateGroup> group_param(std::optional<std::string_view> text) { return look_up(GROUPS, text); }

// Rows are searched before columns. The pointer refers to an element inside `def`, so it goes
// stale once that area's vector is resized or replaced.
orlith_core::Result<PivotField*, EngineError> axis_field(std::string_view command, PivotTable& def,
                                                         std::string_view name) {
    for (auto* area : {&def.rows, &def.columns}) {
        for (auto& field : *area) {
            if (eq_ignore_ascii_case(field.source_col, name)) return &field;
        }
    }
    return bad(command, "`" + std::string(name) + "` isn't in the rows or columns area");
}

orlith_core::Result<std::string, EngineError> canonical(std::string_view command, const pv::Source& source,
                                                        std::string_view name) {
    if (auto found = source_name(source, name)) return std::move(*found);
    return no_field(command, name);
}

// Looks among the calculated fields as well as the source columns. When both have the name, the
// source column wins. Either way the stored spelling is returned, not the caller's.
orlith_core::Result<std::string, EngineError> canonical_any(std::string_view command, const PivotTable& def,
                                                            const pv::Source& source, std::string_view name) {
    const std::string_view trimmed = trim(name);
    const auto calc = std::find_if(def.calculated_fields.begin(), def.calculated_fields.end(),
                                   [&](const auto& field) { return eq_ignore_ascii_case(field.name, trimmed); });
    auto column = source_name(source, name);
    if (calc != def.calculated_fields.end() && !column) return calc->name;
    if (column) return std::move(*column);
    return no_field(command, name);
}

// Tells whether the text means the values entry rather than a data column. The "Σ Values" form is
// matched exactly and always counts, while a plain "values" gives way to a source column of that
// name.
bool is_values_field(const pv::Source& source, std::string_view text) {
    const std::string_view trimmed = trim(text);
    if (trimmed == "Σ Values") return true;
    return eq_ignore_ascii_case(trimmed, "values") && !source.col("values");
}

// Queries use this to tell a report filter from a filter on a field that is already in the rows or
// columns.
bool in_axes(const PivotTable& def, std::string_view name) {
    const auto named = [&](const PivotField& field) { return eq_ignore_ascii_case(field.source_col, name); };
    return std::any_of(def.rows.begin(), def.rows.end(), named) ||
           std::any_of(def.columns.begin(), def.columns.end(), named);
}

// Accepts a single string as a list of one, so "Region" and ["Region"] mean the same. A missing
// value or another type gives an empty list, and entries past MAX_FIELD_LIST are dropped without
// an error. The elements themselves aren't checked here.
std::vector<nlohmann::json> field_list(const nlohmann::json* value) {
    if (!value) return {};
    if (value->is_string()) return {*value};
    if (!value->is_array()) return {};
    const std::size_t count = std::min(value->size(), MAX_FIELD_LIST);
    return {value->begin(), value->begin() + static_cast<std::ptrdiff_t>(count)};
}

// Returns text, not a parsed source, and doesn't check that what an explicit name refers to
// exists. `range` is read only when `source` is absent.
orlith_core::Result<std::string, EngineError> source_param(const Session& session, const nlohmann::json& params) {
    auto given = str_param(params, "source");
    if (!given) given = str_param(params, "range");
    // Blank text counts as not given, so the selection decides.
    if (given && trim(*given).empty()) given.reset();
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    // Without an active sheet index the first sheet is used.
    const std::size_t active = wb.active_sheet_index().value_or(0);
    const auto* sheet = wb.sheet(active);
    if (!sheet) return other("no such sheet");
    if (given) {
        std::string_view rest = trim(*given);
        while (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
        // Text with a sheet part is passed on as it stands, minus any leading equals signs:
        // "=Data!A1:C9" becomes "Data!A1:C9". A bare range such as "A1:C9" gets the active sheet's
        // name, so that it no longer depends on which sheet is active later. Anything else is
        // returned as a name.
        if (rest.find('!') != std::string_view::npos) return std::string(rest);
        if (auto range = RangeRef::parse(rest)) return pv::range_text(sheet->name, *range);
        return std::string(rest);
    }
    const auto& sel = (*doc)->sel;
    // The table under the active cell goes before the selected range, and its name is returned
    // rather than its current cells.
    if (const auto* table = table_at(*sheet, sel.active)) return table->name;
    const RangeRef range = default_range(*sheet, sel);
    // A lone empty cell means there was nothing to pick up around the active cell.
    if (range.start == range.end && sheet->value(range.start.row, range.start.col).is_empty()) {
        return other("The reference isn't valid. Select a cell in a range with labeled columns, or pass `source`.");
    }
    return pv::range_text(sheet->name, range);
}

// Both ends of a table's range are inclusive. The result points into `sheet.tables`, or is null
// when no table covers the cell.
const orlith_model::features::Table* table_at(const orlith_model::sheet::Sheet& sheet, CellRef cell) {
    for (const auto& table : sheet.tables) {
        const RangeRef& r = table.range;
        if (r.start.row <= cell.row && cell.row <= r.end.row && r.start.col <= cell.col && cell.col <= r.end.col) {
            return &table;
        }
    }
    return nullptr;
}

// Works on a copy, so the caller's parameters stay unchanged. An existing key is overwritten, and
// parameters that aren't an object are replaced by an empty one first.
nlohmann::json with(const nlohmann::json& params, std::string_view key, nlohmann::json value) {
    nlohmann::json out = params.is_object() ? params : nlohmann::json::object();
    out[std::string(key)] = std::move(value);
    return out;
}

EngineError other(std::string text) { return EngineError(EngineError::Message{std::move(text)}); }

// Replacing is opt-in: without the parameter the answer is false.
bool replace_param(const nlohmann::json& params) { return bool_param(params, "replace").value_or(false); }

}  // namespace orlith_engine::cmd::pivot
