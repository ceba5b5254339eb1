/*
 * Switches filters on and off, clears them and applies them again. Each edit runs inside edit_txn
 * on the sheet from ctx, after the active sheet's index has been found. Clearing and reapplying
 * share refilter, which leaves the hiding of rows to apply_filter.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/data/active_sheet.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;

// The table is found again by name, ignoring ASCII case, because the edit needs the transaction's
// writable sheet. Turning the button off also drops the table's criteria.
CommandResult switch_table_button(Session& session, std::size_t index, std::string name) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(index);
        if (!sheet) return sheet.error();
        for (auto& table : (*sheet)->tables) {
            if (!orlith_core::utf8::eq_ignore_ascii_case(table.name, name)) continue;
            table.filter_button = !table.filter_button;
            if (!table.filter_button) table.filter.clear();
            break;
        }
        return json();
    });
}

// Shows the rows the filter (or a table's own criteria) hid, hand-hidden ones among them.
CommandResult remove_filter(Session& session, std::size_t index) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(index);
        if (!target) return target.error();
        Sheet& sheet = **target;
        // Rows are gathered first, while the autofilter is still set and before the row map is
        // edited.
        std::vector<std::uint32_t> filtered;
        for (const auto& [row, info] : *sheet.rows)
            if (sheet.is_row_filtered(row)) filtered.push_back(row);
        sheet.autofilter.reset();
        if (!filtered.empty()) {
            auto& rows = sheet.rows.make_mut();
            for (const std::uint32_t row : filtered) rows[row].hidden = false;
        }
        ctx.recalc_all = true;
        return json{{"filter", false}};
    });
}

// Re-evaluates the active sheet's filter, after `change` has edited it.
template <typename Change>
CommandResult refilter(Session& session, Change change) {
    const auto index = active_sheet(session);
    if (!index) return index.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        change(**sheet);
        // Must follow the change, since apply_filter works from the criteria stored on the sheet.
        apply_filter(ctx.wb, *index);
        ctx.recalc_all = true;
        return json();
    });
}

}  // namespace

// An explicit range or a selection of several rows is kept. A single row is taken as the header
// and stretched down to the end of its region, keeping its columns: B3:D3 in region A1:F20 gives
// B3:D20.
orlith_core::Result<RangeRef, EngineError> filter_range(const Session& session, const json& params) {
    const auto index = active_sheet(session);
    if (!index) return index.error();
    auto range = data_range(session, params);
    if (!range) return range.error();
    RangeRef r = *range;
    if ((params.is_object() && params.contains("range")) || r.start.row != r.end.row) return r;
    const Sheet& sheet = *(*session.doc())->wb->sheet(*index);
    const RangeRef region = selection::current_region(sheet, r.start.row, r.start.col);
    if (region.end.row <= r.start.row) return r;
    const auto [c1, c2] = std::minmax(r.start.col, r.end.col);
    return RangeRef{{r.start.row, c1}, {region.end.row, c2}};
}

// Replaces any earlier autofilter with one that has no criteria, so no row is hidden yet.
CommandResult install_filter(Session& session, const json& params) {
    const auto index = active_sheet(session);
    if (!index) return index.error();
    const auto range = filter_range(session, params);
    if (!range) return range.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        (*sheet)->autofilter = orlith_model::features::AutoFilter{*range, {}};
        return json{{"filter", true}, {"range", range->a1()}};
    });
}

// A table under the active cell comes first, leaving the sheet's own autofilter alone.
CommandResult toggle_filter(Session& session, const json& params) {
    const auto index = active_sheet(session);
    if (!index) return index.error();
    const DocState& doc = *session.active_doc();
    const Sheet& sheet = *doc.wb->sheet(*index);
    if (const auto* table = sheet.table_at(doc.sel.active.row, doc.sel.active.col))
        return switch_table_button(session, *index, table->name);
    if (sheet.autofilter) return remove_filter(session, *index);
    return install_filter(session, params);
}

// The autofilter and its range stay. Without criteria, apply_filter shows every row below the
// header except totals rows, which keep their state.
CommandResult clear_filter(Session& session, const json&) {
    return refilter(session, [](Sheet& sheet) {
        if (sheet.autofilter) sheet.autofilter->criteria.clear();
    });
}

// Nothing is edited; the stored criteria are tested against the cells' present values.
CommandResult reapply(Session& session, const json&) {
    return refilter(session, [](Sheet&) {});
}

}  // namespace orlith_engine::cmd::data
