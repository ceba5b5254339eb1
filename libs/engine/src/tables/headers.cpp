/*
 * Keeps table column names and header cells in step. For each header cell that may have changed,
 * sync_headers turns its content into a name unique within the table, stores it as the column's
 * name and, where needed, writes it back to the cell as plain text. Real renames are collected and
 * applied to structured references in the formulas of all sheets in one go at the end, followed by
 * a request to recalculate everything. The names of a table are kept for the whole call, so later
 * cells see the names just given to earlier ones.
 */
#include "orlith_engine/tables/headers.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/display.h"
#include "orlith_model/scan/formula.h"
#include "orlith_model/scan/formula_rewrite.h"

namespace orlith_engine::tables {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::case_map::lower;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_formula::ast::Expr;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;

// The lower-cased column names of one table and the next counter per base name.
struct TableNames {
    // Maps a name to its column position, which lets sync_headers check that an entry belongs to
    // the column being renamed before removing it.
    std::unordered_map<std::string, std::size_t> index;
    // Holds the next number to try, so a further duplicate of the same base does not count up from
    // 2 again.
    std::unordered_map<std::string, std::uint32_t> next;
};

// The sheet and range are kept for references that name no table, which are matched by where their
// formula stands.
struct Rename {
    std::string table;
    std::string old_name;
    std::size_t sheet;
    RangeRef range;
    std::string new_name;
};

using HeaderCell = std::tuple<std::size_t, std::uint32_t, std::uint32_t>;  // sheet, row, column

bool any_tables(const orlith_model::workbook::Workbook& wb) {
    for (const auto& sheet : wb.sheets)
        if (!sheet->tables.empty()) return true;
    return false;
}

// The set drops repeated changes and orders cells by sheet, row and column, so when two headers
// get the same new text the left one keeps it and the right one is numbered.
std::set<HeaderCell> cells_to_examine(const cmd::Ctx& ctx) {
    std::vector<std::pair<std::size_t, RangeRef>> headers;
    for (std::size_t s = 0; s < ctx.wb.sheets.size(); ++s)
        for (const Table& table : ctx.wb.sheets[s]->tables) {
            if (!table.header_row) continue;
            const std::uint32_t row = table.range.start.row;
            const auto [c1, c2] = std::minmax(table.range.start.col, table.range.end.col);
            headers.emplace_back(s, RangeRef{CellRef{row, c1}, CellRef{row, c2}});
        }
    std::set<HeaderCell> cells;
    // When everything is to be recalculated, the list of changed cells is not consulted and every
    // header cell is examined.
    if (ctx.recalc_all) {
        for (const auto& [s, range] : headers)
            for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) cells.emplace(s, range.start.row, col);
        return cells;
    }
    for (const auto& [s, at] : ctx.changed)
        for (const auto& [hs, range] : headers)
            if (hs == s && at.row == range.start.row && at.col >= range.start.col && at.col <= range.end.col) {
                cells.emplace(s, at.row, at.col);
                break;
            }
    return cells;
}

std::optional<std::size_t> header_table(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
        const RangeRef& r = sheet.tables[t].range;
        if (sheet.tables[t].header_row && r.start.row == row && r.end.row >= row && r.start.col <= col &&
            col <= r.end.col)
            return t;
    }
    return std::nullopt;
}

TableNames build_names(const Table& table) {
    TableNames names;
    // If two columns share a lower-cased name, the later position wins.
    for (std::size_t i = 0; i < table.columns.size(); ++i) names.index[lower(table.columns[i].name)] = i;
    return names;
}

// Tries the base as it is, then with 2, 3 and so on, comparing in lower case. With "Name" and
// "name2" taken, "Name" becomes "Name3". The caller must first remove the column's own old name,
// or it would clash with itself.
std::string unique_name(TableNames& names, const std::string& base, std::size_t idx) {
    const std::string base_key = lower(base);
    std::uint32_t& counter = names.next.try_emplace(base_key, 2).first->second;
    std::string candidate = base;
    std::string key = base_key;
    while (names.index.contains(key)) {
        candidate = base + std::to_string(counter);
        key = lower(candidate);
        ++counter;
    }
    names.index[key] = idx;
    return candidate;
}

bool has_visible_char(std::string_view text) {
    // The loop has no step of its own because decode moves pos past the character it reads. Empty
    // text gives false.
    for (std::size_t pos = 0; pos < text.size();)
        if (!orlith_core::utf8::is_white_space(orlith_core::utf8::decode(text, pos))) return true;
    return false;
}

// Column names of the reference that the rename applies to, renamed.
bool rename_columns(orlith_formula::ast::StructRef& ref, const Rename& rename, std::size_t sheet, CellRef pos) {
    const RangeRef& r = rename.range;
    const bool inside = sheet == rename.sheet && pos.row >= r.start.row && pos.row <= r.end.row &&
                        pos.col >= r.start.col && pos.col <= r.end.col;
    // A reference without a table name means the table its formula stands in, so it applies only
    // from inside the renamed table's range.
    const bool refers = ref.table.empty() ? inside : orlith_core::utf8::eq_ignore_ascii_case(ref.table, rename.table);
    if (!refers) return false;
    bool changed = false;
    // Both ends of a column span are checked, as either may name the renamed column.
    for (std::optional<std::string>* col : {&ref.first_col, &ref.last_col})
        if (*col && orlith_core::utf8::eq_ignore_ascii_case(**col, rename.old_name)) {
            **col = rename.new_name;
            changed = true;
        }
    return changed;
}

void rewrite_formulas(orlith_model::workbook::Workbook& wb, const std::vector<Rename>& renames) {
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        const auto list = orlith_model::scan::formula_cells(wb.sheets[s]->cells);
        if (list.empty()) continue;
        orlith_model::scan::FormulaRewrite rewrite;
        rewrite.when = orlith_model::scan::InstallWhen::Reported;
        // Sets changed only when a reference was really renamed, which goes with the Reported
        // setting above.
        rewrite.tree = [&](Expr tree, CellRef pos, bool& changed) {
            return std::move(tree).map([&](Expr node) {
                if (node.kind() != Expr::Kind::Struct) return node;
                orlith_formula::ast::StructRef ref = node.as_struct();
                bool renamed = false;
                // The renames run in order on the same reference. A new name avoids those still
                // held by columns further right, so it is not caught again by a later rename: A
                // renamed to B while B still exists becomes B2.
                for (const Rename& rename : renames) renamed |= rename_columns(ref, rename, s, pos);
                if (!renamed) return node;
                changed = true;
                return Expr::structured(std::move(ref));
            });
        };
        // The rewrite works on a copy of the store, and a sheet is opened for writing only if some
        // formula was rewritten.
        orlith_model::store::CellStore cells = wb.sheets[s]->cells;
        if (!orlith_model::scan::rewrite_formulas(cells, list, rewrite).empty())
            wb.sheet_mut(s)->cells = std::move(cells);
    }
}

}  // namespace

void sync_headers(cmd::Ctx& ctx) {
    if (!any_tables(ctx.wb)) return;
    std::map<std::pair<std::size_t, std::size_t>, TableNames> names;
    std::vector<Rename> renames;
    for (const auto& [s, row, col] : cells_to_examine(ctx)) {
        const Sheet* sheet = ctx.wb.sheet(s);
        if (!sheet) continue;
        const auto t = header_table(*sheet, row, col);
        if (!t) continue;
        const Table& table = sheet->tables[*t];
        const std::size_t idx = col - table.range.start.col;
        // The table may list fewer columns than its range is wide; a cell beyond the list has no
        // name to update.
        if (idx >= table.columns.size()) continue;
        const std::string old_name = table.columns[idx].name;

        const Value value = sheet->value(row, col);
        // A header that is not text, such as a number, takes its name from what the cell displays.
        const std::string text = value.is_text() ? std::string(value.as_text().view())
                                                 : display::cell_text(ctx.wb, *sheet, row, col);
        const auto* stored = sheet->cells.get(row, col);
        // Only a typed text may stay as it is. A formula fails this test even if it yields the
        // right name, and is replaced by its text below.
        const bool plain = value.is_text() && stored && !stored->formula;
        // This comparison is exact, so a change of case alone still updates the column's name.
        if (plain && text == old_name) continue;

        auto found = names.find({s, *t});
        if (found == names.end()) found = names.emplace(std::pair{s, *t}, build_names(table)).first;
        TableNames& table_names = found->second;
        // Frees the old name first: retyping "total" as "Total" then gives "Total" and not
        // "Total2".
        if (const auto old = table_names.index.find(lower(old_name)); old != table_names.index.end() && old->second == idx)
            table_names.index.erase(old);
        // A blank header gets a name from its position, counted from 1: the third column becomes
        // "Column3", numbered further if that is taken.
        const std::string base = has_visible_char(text) ? text : "Column" + std::to_string(idx + 1);
        const std::string new_name = unique_name(table_names, base, idx);

        Sheet& out = *ctx.wb.sheet_mut(s);
        out.tables[*t].columns[idx].name = new_name;
        // The cell is rewritten when its content was not plain text or its name had to be altered;
        // its style is carried over.
        if (!(plain && new_name == text))
            out.set_cell(row, col, orlith_model::cell::Cell{Value::from(new_name), {}, out.style_id(row, col)});
        // References are matched without regard to ASCII case, so a rename that differs only in
        // that leaves them valid and needs no rewrite.
        if (!orlith_core::utf8::eq_ignore_ascii_case(old_name, new_name))
            renames.push_back(Rename{out.tables[*t].name, old_name, s, out.tables[*t].range, new_name});
    }
    if (renames.empty()) return;
    rewrite_formulas(ctx.wb, renames);
    // Set only after a real rename; changes of case alone return above without it.
    ctx.recalc_all = true;
}

}  // namespace orlith_engine::tables
