/*
 * Creates a pivot table from explicit parameters or from the table at the selection. insert_pivot
 * first settles source, name and destination against the open workbook, then makes its changes in
 * one edit_txn callback: it builds a definition, adds a sheet if asked, fills the areas, stores
 * the definition and lets pv::refresh write the report. Selections are put in order only after
 * that succeeds. summarize_table just works out a table name and forwards to insert_pivot, so both
 * ways in share the same checks.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/pivot/write.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_core::utf8::trim;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::SheetHandle;

constexpr std::string_view INSERT = "insert.pivotTable";
constexpr std::string_view SUMMARIZE = "table.summarizePivot";
constexpr CellRef NEW_SHEET_ANCHOR{2, 0};
constexpr const char* AREA_PARAMS[] = {"rows", "columns", "values", "filters"};

// Where the report goes: an existing sheet and cell, or (no sheet) a new sheet.
struct Destination {
    // Empty means the sheet does not exist yet; its index is only settled inside the transaction.
    std::optional<std::size_t> sheet;
    CellRef anchor = NEW_SHEET_ANCHOR;
};

// `destination` wins over `location`, and with neither the text is "new". The result is trimmed,
// so a blank string comes back empty, which is_new_sheet treats as a new sheet too.
std::string destination_text(const json& params) {
    auto text = str_param(params, "destination");
    if (!text) text = str_param(params, "location");
    return std::string(trim(text.value_or("new")));
}

bool is_new_sheet(std::string_view text) { return text.empty() || eq_ignore_ascii_case(text, "new"); }

// Turns the destination text into a sheet index and an anchor without changing the workbook. Text
// with no sheet part refers to the active sheet, and a range counts by its start cell, so "B3:D9"
// anchors the report at B3.
orlith_core::Result<Destination, EngineError> resolve_destination(const orlith_model::workbook::Workbook& wb,
                                                                 const std::string& text) {
    if (is_new_sheet(text)) return Destination{};
    const SheetSplit split = split_sheet(text);
    std::size_t sheet = wb.active_sheet;
    if (split.sheet) {
        const auto found = wb.sheet_index(*split.sheet);
        if (!found) return bad(INSERT, "no sheet named `" + *split.sheet + "`");
        sheet = *found;
    }
    const auto range = orlith_core::addr::RangeRef::parse(split.rest);
    if (!range) return bad(INSERT, "not a cell: `" + text + "`");
    return Destination{sheet, range->start};
}

// Looks through the pivot tables of every sheet and ignores ASCII case, so "pivottable1" on one
// sheet blocks "PivotTable1" on another.
bool name_taken(std::span<const SheetHandle> sheets, std::string_view name) {
    return std::any_of(sheets.begin(), sheets.end(), [&](const SheetHandle& sheet) {
        return std::any_of(sheet->pivots.begin(), sheet->pivots.end(),
                           [&](const PivotTable& def) { return eq_ignore_ascii_case(def.name, name); });
    });
}

// A date grouping takes effect on a row field, else a column field, of a numeric column.
void apply_group(PivotTable& def, const pv::Source& source, std::string_view area, std::string_view field,
                 std::optional<PivotDateGroup> group) {
    if (!group || *group == PivotDateGroup::None || (area != "rows" && area != "columns")) return;
    const auto column = source.col(field);
    // A missing or non-numeric column leaves the field ungrouped without an error, whereas the
    // group command's regroup refuses it.
    if (!column || !source.numeric[*column]) return;
    for (auto* list : {&def.rows, &def.columns}) {
        for (auto& entry : *list) {
            if (!eq_ignore_ascii_case(entry.source_col, field)) continue;
            entry.date_group = *group;
            return;
        }
    }
}

// Adds one element of an area list to the definition. A string is just a field name; an object
// must have `field` and may add `func`, `name` and `group`.
orlith_core::Result<void, EngineError> apply_entry(PivotTable& def, const pv::Source& source, std::string_view area,
                                                   const json& entry) {
    if (entry.is_string()) {
        return add_to_area(INSERT, def, source, entry.get_ref<const std::string&>(), area, std::nullopt, std::nullopt,
                           std::nullopt);
    }
    if (!entry.is_object()) return bad(INSERT, "fields are names or {field, func?, name?}");
    const auto field = str_param(entry, "field");
    if (!field) return bad(INSERT, "a field object needs `field`");
    if (auto added = add_to_area(INSERT, def, source, *field, area, func_param(str_param(entry, "func")),
                                 str_param(entry, "name"), std::nullopt);
        !added) {
        return added;
    }
    // This has to follow add_to_area, because apply_group searches the row and column lists for
    // the entry that call has just put there.
    apply_group(def, source, area, *field, group_param(str_param(entry, "group")));
    return {};
}

}  // namespace

// Gives the lowest free number, not one past the highest: with PivotTable1 and PivotTable3 present
// the result is PivotTable2.
std::string next_pivot_name(std::span<const SheetHandle> sheets) {
    // At most one name per pivot table is taken, so this ends.
    for (std::size_t n = 1;; ++n) {
        std::string candidate = "PivotTable" + std::to_string(n);
        if (!name_taken(sheets, candidate)) return candidate;
    }
}

Reply insert_pivot(Session& session, const json& params) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const std::string where = destination_text(params);
    // A protected structure only rules out adding a sheet, so a destination on an existing sheet
    // gets past this check.
    if (wb.protected_structure && is_new_sheet(where)) return other(std::string(sheet::STRUCTURE_PROTECTED));
    auto source_text = source_param(session, params);
    if (!source_text) return source_text.error();
    auto source = pv::read_source(wb, *source_text, wb.active_sheet);
    if (!source) return other(source.error());
    std::string name;
    // A blank name counts as not given and gets a generated one. A given name that is taken is
    // refused, not renumbered.
    if (auto given = str_param(params, "name"); given && !trim(*given).empty()) {
        name = std::string(trim(*given));
        if (name_taken(wb.sheets, name)) return other("A PivotTable with that name already exists.");
    } else {
        name = next_pivot_name(wb.sheets);
    }
    auto destination = resolve_destination(wb, where);
    if (!destination) return destination.error();
    const bool replace = replace_param(params);
    std::array<std::vector<json>, std::size(AREA_PARAMS)> lists;
    // Lists are stored in the order of AREA_PARAMS, so the index `a` pairs each list with its area
    // name here and in the callback.
    for (std::size_t a = 0; a < lists.size(); ++a) lists[a] = field_list(param_value(params, AREA_PARAMS[a]));

    // Both are copied now because the transaction replaces the active sheet and the selection.
    const std::size_t left = wb.active_sheet;
    selection::Selection kept = (*doc)->sel;
    std::optional<std::size_t> inserted;
    auto created = edit_txn(session, [&](Ctx& ctx) -> Reply {
        PivotTable def;
        def.id = ctx.wb.next_pivot_id();
        def.name = name;
        def.source = *source_text;
        def.anchor = destination->anchor;
        std::size_t sheet = 0;
        if (destination->sheet) {
            sheet = *destination->sheet;
        } else {
            // The new sheet takes the active sheet's index: if sheet 2 was active, the new one
            // becomes 2 and the old one moves to 3. The min keeps the index within the list's end.
            sheet = std::min(ctx.wb.active_sheet, ctx.wb.sheets.size());
            sheet::insert_sheet_at(ctx.wb, sheet, Sheet::make(ctx.wb.next_sheet_name()));
            inserted = sheet;
        }
        for (std::size_t a = 0; a < lists.size(); ++a) {
            for (const json& entry : lists[a]) {
                // The first entry that fails ends the callback with its error, before the
                // definition is stored on a sheet.
                if (auto applied = apply_entry(def, *source, AREA_PARAMS[a], entry); !applied) return applied.error();
            }
        }
        // Only the names are needed from here; the report reads the source again itself.
        std::vector<orlith_core::value::Value>().swap(source->rows);
        // Copied out because `def` is moved into the sheet below, while the reply still needs the
        // id.
        const std::uint32_t id = def.id;
        auto target = ctx.sheet_mut(sheet);
        if (!target) return target.error();
        (*target)->pivots.push_back(std::move(def));
        // push_back put the definition last, so this is its position. It must be stored before the
        // refresh, which finds it by sheet and index.
        const std::size_t index = (*target)->pivots.size() - 1;
        auto written = pv::refresh(ctx.wb, sheet, index, replace);
        if (!written) return other(written.error());
        ctx.wb.active_sheet = sheet;
        ctx.sel = selection::Selection::at(destination->anchor);
        ctx.recalc_all = true;
        // `anchor` is the cell asked for, while `range` is what the refresh reports as written.
        // Emptying the source rows above left its names intact for `fields`.
        return json{{"anchor", destination->anchor.a1()},
                    {"fields", source->names},
                    {"id", id},
                    {"name", name},
                    {"range", written->a1()},
                    {"sheet", ctx.wb.sheet(sheet)->name},
                    {"source", *source_text}};
    });
    // On failure the function leaves here, so the kept selections below are touched only after a
    // completed insert.
    if (!created) return created;
    DocState& state = *session.active_doc();
    // The sheet left keeps the user's selection, as switching sheets does.
    if (inserted || destination->sheet != left) sheet::keep_selection(state, left, std::move(kept));
    if (inserted) {
        const std::array<std::size_t, 1> at{*inserted};
        sheet::insert_sheet_selections(state, at);
    }
    return created;
}

// Runs insert_pivot with a table as its source. A given `table` name that is not found does not
// fall back to the active cell; it ends in the same error as having no table there.
Reply summarize_table(Session& session, const json& params) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    std::optional<std::string> table;
    if (auto name = str_param(params, "table")) {
        // Takes the name as the workbook stores it, not as the caller spelled it.
        if (auto found = wb.table(*name)) table = wb.sheet(found->sheet)->tables[found->table].name;
    } else if (const Sheet* sheet = wb.sheet(wb.active_sheet)) {
        if (const auto* found = table_at(*sheet, (*doc)->sel.active)) table = found->name;
    }
    if (!table) return EngineError(EngineError::Unavailable{std::string(SUMMARIZE), "select a cell in a table"});
    // The table name is passed as `source`; the other parameters, such as `destination` and the
    // area lists, go on to insert_pivot.
    json forwarded = with(params, "source", *table);
    forwarded.erase("table");
    return insert_pivot(session, forwarded);
}

}  // namespace orlith_engine::cmd::pivot
