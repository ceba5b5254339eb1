/*
 * Turns a table's options on or off, changes its style and dissolves a table back into plain
 * cells. The six option commands go through option_command, which finds the table, answers at once
 * when the wanted state already holds, and otherwise runs table_flag in an edit transaction. Five
 * of the options are just a bool on the Table, while the total row also grows or shrinks the
 * table's range and rewrites cells. convert_to_range must read the looks and rewrite the
 * references while the table still exists, so it erases the table last.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "orlith_engine/tables/table_style.h"
#include "orlith_model/features/table_area.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::insert {
namespace {

namespace ast = orlith_formula::ast;
using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::TablePos;

constexpr std::string_view NO_ROOM = "There's no room below the table for the total row.";

// Both column bounds are included. A cell that only carries a style doesn't count, so formatting
// under a table doesn't force a shift, while a formula counts even if its value is empty.
bool holds_content(const Sheet& sheet, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) {
    for (std::uint32_t col = c1; col <= c2; ++col) {
        const auto* cell = sheet.cells.get(row, col);
        if (cell && (cell->formula || !cell->value.is_empty())) return true;
    }
    return false;
}

// The row below the table becomes the total row; one holding data is first
// moved down with everything under it in the table's columns.
orlith_core::Result<void, EngineError> show_totals(Ctx& ctx, TablePos pos) {
    const Sheet& shown = *ctx.wb.sheets[pos.sheet];
    const RangeRef range = shown.tables[pos.table].range;
    // Tested before adding 1, so `below` can't pass MAX_ROW.
    if (range.end.row >= MAX_ROW) return user_message(NO_ROOM);
    const std::uint32_t below = range.end.row + 1;
    if (holds_content(shown, below, range.start.col, range.end.col)) {
        // Looks for a table that reaches the new row or lies under it and shares a column, since
        // the shift would move or split it. The table being changed never matches, because its own
        // last row is below - 1.
        const bool moves_a_table = std::ranges::any_of(shown.tables, [&](const Table& t) {
            return t.range.end.row >= below && t.range.start.col <= range.end.col && range.start.col <= t.range.end.col;
        });
        if (moves_a_table) return user_message(sheet::TABLE_SHIFT_REFUSED);
        // Moves only the table's columns. With a table in A1:C5 and data in B6, the cells from row
        // 6 down in A to C move, and row 6 is free for the totals.
        if (auto room = shift_down_in_cols(ctx, pos.sheet, below, range.start.col, range.end.col); !room)
            return room.error();
    }
    // Fetched again for writing, after the shift. `range` is a copy, so `below` still refers to
    // the layout from before it.
    Table& table = (*ctx.sheet_mut(pos.sheet))->tables[pos.table];
    table.totals_row = true;
    table.range.end.row = below;
    // A table with one column gets the label and no sum. With more, the last column gets Sum
    // unless a function was already chosen for it, so an earlier choice survives. write_totals
    // puts a function before a label, so "Total" shows only where the first column has no
    // function.
    if (!table.columns.empty()) table.columns.front().totals_label = "Total";
    if (table.columns.size() > 1 && table.columns.back().totals == orlith_model::features::TotalsFn::None)
        table.columns.back().totals = orlith_model::features::TotalsFn::Sum;
    return {};
}

// Empties the total row and takes it out of the range. Rows beneath it stay where they are, and
// the functions chosen for the columns are kept for the next time the row is shown.
void hide_totals(Sheet& sheet, std::size_t index) {
    Table& table = sheet.tables[index];
    table.totals_row = false;
    // Read before the range shrinks, because the old last row is the one to clear.
    const std::uint32_t row = table.range.end.row;
    // The test keeps the end of the range from rising above its start.
    if (row > table.range.start.row) table.range.end.row = row - 1;
    for (std::uint32_t col = table.range.start.col; col <= table.range.end.col; ++col) sheet.remove_cell(row, col);
}

// The field an option name changes; none for an unknown name.
bool Table::*option_flag(std::string_view option) {
    // A pointer to member lets callers read and set the field with `.*` and also compare it, to
    // pick out the options that need more work. "header" leads to filter_button, so header_row
    // stays untouched.
    if (option == "totals") return &Table::totals_row;
    if (option == "header") return &Table::filter_button;
    if (option == "bandedRows") return &Table::banded_rows;
    if (option == "bandedCols") return &Table::banded_cols;
    if (option == "firstCol") return &Table::first_col;
    if (option == "lastCol") return &Table::last_col;
    return nullptr;
}

// "on": a JSON boolean sets, anything else toggles.
std::optional<bool> wanted(const json& params) {
    // The number 1 and the string "true" are not booleans, so both toggle.
    if (params.is_object())
        if (const auto found = params.find("on"); found != params.end() && found->is_boolean())
            return found->get<bool>();
    return std::nullopt;
}

// An `on` value is compared with the session's document first; a toggle skips that, as it is bound
// to change something. table_flag gets `on` unresolved and works out a toggle from the state it
// finds inside the transaction.
CommandResult option_command(Session& session, const json& params, std::string_view option) {
    const auto pos = find_table(session, params);
    if (!pos) return pos.error();
    const std::optional<bool> on = wanted(params);
    // Setting what is already set runs no transaction, so it leaves no history entry.
    if (on) {
        const auto doc = session.doc();
        if (!doc) return doc.error();
        const Sheet* sheet = (*doc)->wb->sheet(pos->sheet);
        bool Table::*flag = option_flag(option);
        // Ends early only for a known option of an existing table. A missing sheet or table goes
        // on to table_flag, which handles both.
        if (sheet && pos->table < sheet->tables.size() && flag && sheet->tables[pos->table].*flag == *on)
            return json(nullptr);
    }
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        if (auto changed = table_flag(ctx, *pos, option, on); !changed) return changed.error();
        return json(nullptr);
    });
}

// A reference to the cells of `area` as `place` reads them: absolute, or with
// a relative row for this-row forms; the sheet named when it is another.
ast::Expr plain_reference(const orlith_model::workbook::Workbook& wb, std::size_t table_sheet, RangeRef area,
                          bool this_row, FormulaPlace place) {
    // The two flags make the row and the column absolute. A data column C2:C9 becomes $C$2:$C$9,
    // while a this-row reference to C5 becomes $C5 and so follows its row when copied.
    const ast::RefAnchor first{area.start.row, area.start.col, !this_row, true};
    const ast::RefAnchor last{area.end.row, area.end.col, !this_row, true};
    // An area of one cell is written as a cell, not as a range from the cell to itself.
    const ast::RefKind kind = area.start == area.end ? ast::RefKind::cell(first) : ast::RefKind::range(first, last);
    ast::SheetSel sheet;
    if (place.sheet != table_sheet) sheet = ast::SheetSel::one(orlith_core::SharedStr(wb.sheets[table_sheet]->name));
    return ast::Expr::ref(ast::Reference{std::move(sheet), kind});
}

// The table's references become the areas evaluation reads now, or #REF!.
TableRefs plain_refs(const orlith_model::workbook::Workbook& wb, TablePos pos) {
    // The callbacks outlive this function, so each keeps its own copy of the table. The workbook
    // is held by reference and must outlive them.
    const Table table = wb.sheets[pos.sheet]->tables[pos.table];
    const auto ref_error = [] { return ast::Expr::error(orlith_core::value::CellError::Ref); };
    TableRefs refs;
    refs.structured = [&wb, pos, table, ref_error](const ast::StructRef& ref,
                                                   FormulaPlace place) -> std::optional<ast::Expr> {
        // The formula's own row is passed along because a this-row reference can only be resolved
        // from where it stands.
        const auto area = orlith_model::features::struct_area(table, ref, place.at.row);
        if (!area) return ref_error();
        const bool this_row = std::ranges::find(ref.items, ast::StructItem::ThisRow) != ref.items.end();
        return plain_reference(wb, pos.sheet, *area, this_row, place);
    };
    // Stands in for the bare table name: the data rows across the table's full width, with
    // absolute anchors. Without data rows it gives no expression at all, unlike the structured
    // case, which gives #REF!.
    refs.name = [&wb, pos, table](FormulaPlace place) -> std::optional<ast::Expr> {
        const auto rows = orlith_model::features::data_rows(table);
        if (!rows) return std::nullopt;
        const RangeRef data{CellRef{rows->first, table.range.start.col}, CellRef{rows->second, table.range.end.col}};
        return plain_reference(wb, pos.sheet, data, false, place);
    };
    return refs;
}

}  // namespace

// Sets the option, or flips it when `on` is empty. A missing sheet is an error, and so is a total
// row that show_totals can't place, but a table index out of range or an unknown option succeeds
// without a change.
orlith_core::Result<void, EngineError> table_flag(Ctx& ctx, TablePos pos, std::string_view option,
                                                  std::optional<bool> on) {
    const Sheet* shown = ctx.wb.sheet(pos.sheet);
    if (shown == nullptr) return user_message("no such sheet");
    if (pos.table >= shown->tables.size()) return {};
    const Table& now = shown->tables[pos.table];
    bool Table::*flag = option_flag(option);
    if (flag == nullptr) return {};
    const bool value = on.value_or(!(now.*flag));
    // More than a shortcut for the total row: showing it twice would grow the range by a second
    // row, and hiding it twice would clear a row of data.
    if (value == now.*flag) return {};
    if (flag == &Table::totals_row) {
        if (value) {
            if (auto done = show_totals(ctx, pos); !done) return done.error();
        } else {
            hide_totals(**ctx.sheet_mut(pos.sheet), pos.table);
        }
        // Must follow the change of flag and range, since write_totals fills the last row of the
        // range. After hiding, the flag is off and it returns at once.
        write_totals(**ctx.sheet_mut(pos.sheet), pos.table);
        ctx.recalc_all = true;
        return {};
    }
    Table& table = (*ctx.sheet_mut(pos.sheet))->tables[pos.table];
    table.*flag = value;
    // The filter goes with its buttons, so turning them on again starts with no criteria.
    if (flag == &Table::filter_button && !value) table.filter.clear();
    return {};
}

CommandResult total_row(Session& session, const json& params) { return option_command(session, params, "totals"); }
CommandResult banded_rows(Session& session, const json& params) {
    return option_command(session, params, "bandedRows");
}
CommandResult banded_columns(Session& session, const json& params) {
    return option_command(session, params, "bandedCols");
}
CommandResult header_row(Session& session, const json& params) { return option_command(session, params, "header"); }
CommandResult first_column(Session& session, const json& params) {
    return option_command(session, params, "firstCol");
}
CommandResult last_column(Session& session, const json& params) { return option_command(session, params, "lastCol"); }

// The style name is stored as given, without a check that such a style exists. A table that is
// gone by then counts as success with nothing changed.
CommandResult table_style(Session& session, const json& params) {
    const auto pos = find_table(session, params);
    if (!pos) return pos.error();
    const std::string style(str_param(params, "style").value_or("TableStyleMedium2"));
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(pos->sheet);
        if (!target) return user_message("no such sheet");
        if (pos->table < (*target)->tables.size()) (*target)->tables[pos->table].style = style;
        return json(nullptr);
    });
}

// Header and total cells stay behind as ordinary cells, and the look the table gave is written
// into each cell's own style.
CommandResult convert_to_range(Session& session, const json& params) {
    const auto pos = find_table(session, params);
    if (!pos) return pos.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const Sheet* shown = ctx.wb.sheet(pos->sheet);
        if (shown == nullptr || pos->table >= shown->tables.size()) return json(nullptr);
        const Table& table = shown->tables[pos->table];
        const RangeRef range = table.range;
        // Every look first: each is read over the cells as they stood.
        std::vector<orlith_model::style::Style> looks;
        for (std::uint32_t row = range.start.row; row <= range.end.row; ++row)
            for (std::uint32_t col = range.start.col; col <= range.end.col; ++col)
                looks.push_back(tables::table_cell_style(ctx.wb, pos->sheet, table, row, col));
        auto target = ctx.sheet_mut(pos->sheet);
        if (!target) return user_message("no such sheet");
        // `k` walks the looks in the order they were gathered, by row and then by column, so both
        // loops must keep the same order. In a table two columns wide, the second row starts at
        // looks[2].
        std::size_t k = 0;
        for (std::uint32_t row = range.start.row; row <= range.end.row; ++row)
            for (std::uint32_t col = range.start.col; col <= range.end.col; ++col)
                (*target)->set_style(row, col, ctx.wb.styles.intern(std::move(looks[k++])));
        // Has to come before the erase: plain_refs reads the table at this position, and
        // afterwards the index would mean the next table or none.
        rewrite_table_refs(ctx.wb, *pos, plain_refs(ctx.wb, *pos));
        auto& tables = (*ctx.sheet_mut(pos->sheet))->tables;
        // Later tables of the sheet move down one index here, so a TablePos taken earlier no
        // longer fits them.
        tables.erase(tables.begin() + static_cast<std::ptrdiff_t>(pos->table));
        ctx.recalc_all = true;
        return json(nullptr);
    });
}

}  // namespace orlith_engine::cmd::insert
