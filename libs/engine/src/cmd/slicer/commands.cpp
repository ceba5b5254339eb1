/*
 * Carries out the slicer commands: insert, toggle a value, clear the selection and delete. Lookups
 * and refusals come first, against the current document, and the change itself runs in an edit_txn
 * callback. A slicer stores table and column names plus an optional list of selected values, where
 * no list means that everything is selected. Toggling and clearing meet in select, which stores
 * the list and has reapply_slicer turn it into a criterion of the sheet's AutoFilter.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/slicer.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/stacking.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::slicer {
namespace {

using nlohmann::json;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::Slicer;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;

constexpr std::string_view INSERT_ID = "insert.slicer";
constexpr std::string_view TOGGLE_ID = "slicer.toggle";
constexpr std::uint32_t MAX_BUTTON_COLUMNS = 10;
constexpr double MIN_SIZE = 60;
constexpr double MAX_SIZE = 10'000;
constexpr float PANEL_INSET = 4;

using Selection = std::optional<std::vector<std::string>>;

// The document and the sheet must exist, as both are dereferenced unchecked; callers pass an index
// that find_slicer has just returned.
const Sheet& sheet_of(const Session& session, std::size_t index) { return *(*session.doc())->wb->sheet(index); }

const Slicer& slicer_at(const Session& session, const SlicerPos& pos) {
    return sheet_of(session, pos.sheet).slicers[pos.index];
}

// A column left of the AutoFilter would filter another column's key.
std::optional<EngineError> refuse_left_of_filter(const Session& session, const SlicerPos& pos) {
    const Sheet& sheet = sheet_of(session, pos.sheet);
    // An unresolved column or a sheet without an AutoFilter is let through. In the second case
    // reapply_slicer creates a filter over the table's own range, so the column cannot lie left of
    // it.
    const auto col = slicer_column(sheet, sheet.slicers[pos.index]);
    if (col && sheet.autofilter && *col < sheet.autofilter->range.start.col) return user_message(LEFT_OF_FILTER);
    return std::nullopt;
}

// Sets the slicer's selection and filters with it, as one step.
CommandResult select(Session& session, const SlicerPos& pos, Selection selected) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(pos.sheet);
        if (!sheet) return sheet.error();
        // The slicer is found again by id in the sheet that the transaction hands out. The list
        // must be stored before reapply_slicer runs, since that builds the criterion from the
        // stored slicer.
        for (Slicer& slicer : (*sheet)->slicers)
            if (slicer.id == pos.id) slicer.selected = selected;
        reapply_slicer(ctx.wb, pos.sheet, pos.id);
        ctx.recalc_all = true;
        return json();
    });
}

bool holds(const std::vector<std::string>& list, std::string_view text) {
    return std::ranges::any_of(list, [&](const std::string& entry) { return eq_ignore_ascii_case(entry, text); });
}

// Works out the selection after a click on `value`; an empty optional stands for no filtering.
Selection toggled(const Selection& selected, const std::vector<std::string>& items, const std::string& value,
                  bool multi) {
    // A plain toggle selects just this value, or clears the filter if it was already the only one
    // selected.
    if (!multi) {
        if (selected && selected->size() == 1 && eq_ignore_ascii_case(selected->front(), value)) return std::nullopt;
        return std::vector<std::string>{value};
    }
    // With no list everything counts as selected, so a multi toggle starts from all items and
    // takes one away: from East, West and North, toggling East leaves West and North. Taking away
    // the last entry leaves an empty list, which differs from having no list.
    std::vector<std::string> list = selected ? *selected : items;
    const auto at = std::ranges::find_if(list, [&](const std::string& e) { return eq_ignore_ascii_case(e, value); });
    if (at != list.end())
        list.erase(at);
    else
        list.push_back(value);
    // Once every item is listed again the list is dropped, so toggling East back on in that
    // example ends without a filter. Equal size alone is not enough, as the list may hold values
    // that have left the column.
    if (list.size() == items.size() && std::ranges::all_of(items, [&](const auto& item) { return holds(list, item); }))
        return std::nullopt;
    return list;
}

// A table named in the parameters must be on this sheet; a wrong name is an error and does not
// fall back to the active cell. The pointer returned points into sheet.tables.
orlith_core::Result<const Table*, EngineError> slicer_table(const Session& session, const Sheet& sheet,
                                                           const json& params) {
    const Table* table = nullptr;
    if (const auto name = str_param(params, "table")) {
        const auto it = std::ranges::find_if(sheet.tables, [&](const Table& t) { return eq_ignore_ascii_case(t.name, *name); });
        if (it != sheet.tables.end()) table = &*it;
    } else {
        const auto active = (*session.doc())->sel.active;
        table = sheet.table_at(active.row, active.col);
    }
    if (table == nullptr) return user_message("Select a cell inside a table first, or pass `table`.");
    return table;
}

// Without a `column` parameter the column under the active cell is taken, or the first if that
// cell lies outside the table's columns. For a table of 3 columns starting at column 2, active
// column 3 gives 1 and active column 7 gives 0.
orlith_core::Result<std::size_t, EngineError> slicer_column_index(const Session& session, const Table& table,
                                                                 const json& params) {
    if (const auto name = str_param(params, "column")) {
        if (const auto index = table.column_index(*name)) return *index;
        return bad(INSERT_ID, "table has no column `" + std::string(*name) + "`");
    }
    if (table.columns.empty()) return bad(INSERT_ID, "the table has no columns");
    const auto active = (*session.doc())->sel.active;
    // Checked before the subtraction below, which is unsigned and would wrap round.
    if (active.col < table.range.start.col) return std::size_t{0};
    const std::size_t under = active.col - table.range.start.col;
    return under < table.columns.size() ? under : 0;
}

// Sizes outside the limits are pulled in, not refused: a width of 20 becomes 60.
float size_param(const json& params, std::string_view key, double fallback) {
    return orlith_core::num::saturating_float(std::clamp(f64_param(params, key).value_or(fallback), MIN_SIZE, MAX_SIZE));
}

}  // namespace

CommandResult insert_slicer(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const Sheet* sheet = (*session.doc())->wb->sheet(*index);
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});
    const auto table = slicer_table(session, *sheet, params);
    if (!table) return table.error();
    const auto column = slicer_column_index(session, **table, params);
    if (!column) return column.error();
    const auto at = cell_param(session, params, "at");
    if (!at) return at.error();

    Slicer slicer;
    slicer.id = (*session.doc())->wb->next_object_id();
    slicer.table = (*table)->name;
    slicer.column = (*table)->columns[*column].name;
    slicer.caption = slicer.column;
    const auto& range = (*table)->range;
    // By default the panel is anchored level with the table's first row and two columns past its
    // last: a table ending at column 5 gives 7. The sheet's last column is the limit.
    slicer.anchor.cell = at->value_or(orlith_core::addr::CellRef{
        range.start.row, std::min(range.end.col + 2, orlith_core::addr::MAX_COL)});
    slicer.anchor.set_dx(PANEL_INSET);
    slicer.anchor.set_dy(PANEL_INSET);
    slicer.anchor.set_width(size_param(params, "width", 168));
    slicer.anchor.set_height(size_param(params, "height", 200));
    slicer.anchor.mode = orlith_model::features::AnchorMode::MoveOnly;
    slicer.columns = std::clamp<std::uint32_t>(u32_param(params, "columns").value_or(1), 1, MAX_BUTTON_COLUMNS);
    // The id is copied out because the slicer is moved into the sheet, while stacking and the
    // reply still need it.
    const std::uint32_t id = slicer.id;
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(*index);
        if (!target) return target.error();
        (*target)->slicers.push_back(std::move(slicer));
        orlith_model::sheet::put_on_top(**target, {orlith_model::features::ObjectKind::Slicer, id});
        return json{{"slicer", id}};
    });
}

CommandResult slicer_toggle(Session& session, const json& params) {
    const auto pos = find_slicer(session, params);
    if (!pos) return pos.error();
    const auto value = str_param(params, "value");
    if (!value) return bad(TOGGLE_ID, "missing `value`");
    const bool multi = bool_param(params, "multi") == true;
    const Slicer& slicer = slicer_at(session, *pos);
    // The value is checked against the column's displayed texts as they are now, so one that has
    // since disappeared from the column is refused.
    const auto items = column_values(*(*session.doc())->wb, pos->sheet, slicer.table, slicer.column);
    if (!holds(items, *value)) return bad(TOGGLE_ID, "value is not in the column");
    if (auto refused = refuse_left_of_filter(session, *pos)) return std::move(*refused);
    return select(session, *pos, toggled(slicer.selected, items, std::string(*value), multi));
}

CommandResult slicer_select_all(Session& session, const json& params) {
    const auto pos = find_slicer(session, params);
    if (!pos) return pos.error();
    if (auto refused = refuse_left_of_filter(session, *pos)) return std::move(*refused);
    return select(session, *pos, std::nullopt);
}

CommandResult slicer_delete(Session& session, const json& params) {
    const auto pos = find_slicer(session, params);
    if (!pos) return pos.error();
    // The column is looked up before the transaction, because the slicer whose names lead to it is
    // gone afterwards.
    const auto col = slicer_column(sheet_of(session, pos->sheet), slicer_at(session, *pos));
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(pos->sheet);
        if (!target) return target.error();
        Sheet& sheet = **target;
        std::erase_if(sheet.slicers, [&](const Slicer& s) { return s.id == pos->id; });
        orlith_model::sheet::unstack(sheet, {orlith_model::features::ObjectKind::Slicer, pos->id});
        // A column left of the AutoFilter has no criterion of its own to take away.
        if (auto& filter = sheet.autofilter; filter && col && *col >= filter->range.start.col) {
            // Criteria are keyed by offset from the filter's first column: column 5 in a filter
            // starting at column 3 has key 2.
            const std::uint32_t key = *col - filter->range.start.col;
            std::erase_if(filter->criteria, [&](const auto& entry) { return entry.first == key; });
        }
        // Runs after the criterion is gone, so that the rows are filtered by what remains.
        data::apply_filter(ctx.wb, pos->sheet);
        ctx.recalc_all = true;
        return json();
    });
}

}  // namespace orlith_engine::cmd::slicer
