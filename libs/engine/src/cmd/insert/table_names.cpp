/*
 * Rewrites the references to a table throughout a workbook, and renames tables by means of that.
 * rewrite_table_refs visits the cells, conditional formats and validations of each sheet, then the
 * defined names. Walk decides which references mean the table and asks the TableRefs callbacks for
 * a replacement. table_rename supplies callbacks that put in the new name, and it must change the
 * table itself only after the walk, which recognises references by the old one.
 */
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "cmd/texts/rule_texts.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_model/scan/formula_rewrite.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::insert {
namespace {

namespace ast = orlith_formula::ast;
using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::TablePos;
using orlith_model::workbook::Workbook;

// Both corners belong to the range.
bool inside(const RangeRef& r, CellRef at) {
    return r.start.row <= at.row && at.row <= r.end.row && r.start.col <= at.col && at.col <= r.end.col;
}

// One table's references in one place's trees.
struct Walk {
    // Both this reference and the name view below are borrowed, so the callbacks and the name must
    // outlive the walk.
    const TableRefs& refs;
    std::string_view table_name;
    std::size_t table_sheet;
    RangeRef table_range;

    // `names_free`: no defined name spelled like the table is seen from the place.
    ast::Expr tree(ast::Expr expr, FormulaPlace place, bool names_free, bool& changed) const {
        return std::move(expr).map([&](ast::Expr node) {
            std::optional<ast::Expr> out;
            if (node.is(ast::Expr::Kind::Struct)) {
                const ast::StructRef& ref = node.as_struct();
                // A structured reference without a table name means the table it stands in, so it
                // counts only when the formula's own place lies on the table's sheet and within
                // its range. A place without a sheet never matches.
                const bool ours = ref.table.empty()
                                      ? place.sheet == table_sheet && inside(table_range, place.at)
                                      : eq_ignore_ascii_case(ref.table, table_name);
                if (ours) out = refs.structured(ref, place);
            } else if (node.is(ast::Expr::Kind::Name) && names_free && eq_ignore_ascii_case(node.as_name(), table_name)) {
                out = refs.name(place);
            }
            // An empty answer, from a callback or because the node is not about this table, keeps
            // the node and leaves `changed` alone.
            if (!out) return node;
            changed = true;
            return std::move(*out);
        });
    }

    // A formula text, a leading "=" kept; rewritten only when its tree changed.
    bool text(std::string& formula, FormulaPlace place, bool names_free) const {
        auto parsed = orlith_formula::parser::parse_syntax(formula);
        // Text that doesn't parse is kept as it is and reported as unchanged.
        if (!parsed) return false;
        bool changed = false;
        ast::Expr out = tree(std::move(parsed).value(), place, names_free, changed);
        // Stopping here keeps the user's own spelling and spacing, which printing the tree again
        // could alter.
        if (!changed) return false;
        std::string written = formula.starts_with('=') ? "=" : "";
        orlith_formula::printer::write_expr(written, out);
        formula = std::move(written);
        return true;
    }
};

void walk_cells(Workbook& wb, std::size_t s, const Walk& walk, bool names_free) {
    const auto list = orlith_model::scan::formula_cells(wb.sheets[s]->cells);
    if (list.empty()) return;
    // The rewrite works on a copy, which replaces the sheet's cells only if some formula changed.
    // A sheet that doesn't mention the table is thus never asked for write access.
    auto cells = wb.sheets[s]->cells;
    const orlith_model::scan::FormulaRewrite rewrite{
        .tree = [&](ast::Expr tree, CellRef pos, bool& changed) {
            return walk.tree(std::move(tree), FormulaPlace{s, pos}, names_free, changed);
        },
        .array = {},
        .when = orlith_model::scan::InstallWhen::Reported,
    };
    if (orlith_model::scan::rewrite_formulas(cells, list, rewrite).empty()) return;
    wb.sheet_mut(s)->cells = std::move(cells);
}

// The place a rule's formulas are read from: the first cell of its first range, or the default
// cell when it has none.
CellRef anchor(const std::vector<RangeRef>& ranges) { return ranges.empty() ? CellRef{} : ranges.front().start; }

void walk_rules(Workbook& wb, std::size_t s, const Walk& walk, bool names_free) {
    const Sheet& shown = *wb.sheets[s];
    auto formats = shown.cond_formats;
    bool formats_changed = false;
    for (auto& format : formats) {
        const FormulaPlace place{s, anchor(format.ranges)};
        // `|=` evaluates its right side even when the flag is already set, so a change in one rule
        // doesn't cause the later ones to be skipped.
        formats_changed |= texts::change_rule_texts(
            format.rule, [&](std::string& formula) { return walk.text(formula, place, names_free); });
    }
    auto validations = shown.validations;
    bool validations_changed = false;
    for (auto& validation : validations) {
        const FormulaPlace place{s, anchor(validation.ranges)};
        validations_changed |= walk.text(validation.f1, place, names_free);
        if (validation.f2) validations_changed |= walk.text(*validation.f2, place, names_free);
    }
    // As with the cells, the sheet is opened for writing only after a change is certain, and only
    // the changed list is put back.
    if (!formats_changed && !validations_changed) return;
    Sheet& sheet = *wb.sheet_mut(s);
    if (formats_changed) sheet.cond_formats = std::move(formats);
    if (validations_changed) sheet.validations = std::move(validations);
}

// Whether a defined name spelled `text` is seen from a name of scope `scope`.
bool seen_from_scope(const Workbook& wb, std::string_view text, std::optional<std::uint64_t> scope) {
    // A name with a scope looks things up as its sheet does; one without sees only the names that
    // have no scope either.
    if (scope) return wb.name(text, static_cast<std::size_t>(*scope)) != nullptr;
    for (const auto& defined : wb.names)
        if (!defined.scope && eq_ignore_ascii_case(defined.name, text)) return true;
    return false;
}

}  // namespace

// The table keeps its name and range here; the caller changes them afterwards if need be. pos must
// point to an existing sheet and table.
void rewrite_table_refs(Workbook& wb, TablePos pos, const TableRefs& refs) {
    const Table& table = wb.sheets[pos.sheet]->tables[pos.table];
    // A copy, because the walk holds a view of the name while it writes to sheets, the table's own
    // among them.
    const std::string name = table.name;
    const Walk walk{.refs = refs, .table_name = name, .table_sheet = pos.sheet, .table_range = table.range};
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        // A defined name with the table's spelling takes precedence over it on this sheet, so bare
        // names there are left alone. Structured references are still rewritten.
        const bool names_free = wb.name(name, s) == nullptr;
        walk_cells(wb, s, walk, names_free);
        walk_rules(wb, s, walk, names_free);
    }
    for (auto& defined : wb.names) {
        std::optional<std::size_t> sheet;
        if (defined.scope) sheet = static_cast<std::size_t>(*defined.scope);
        // A defined name sits in no cell, so its place is the default cell, with a sheet only if
        // the name has a scope.
        walk.text(defined.formula, FormulaPlace{sheet, CellRef{}}, !seen_from_scope(wb, name, defined.scope));
    }
}

CommandResult table_rename(Session& session, const json& params) {
    const auto pos = find_table(session, params);
    if (!pos) return pos.error();
    const auto given = str_param(params, "name");
    if (!given) return bad("table.rename", "missing `name`");
    const std::string new_name(*given);
    if (!valid_table_name(new_name)) return user_message("The name that you entered is not valid.");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const std::string old_name = wb.sheets[pos->sheet]->tables[pos->table].name;
    // Finding the table itself is no conflict, and neither the table test nor the defined name
    // test blocks a change of case alone, so "sales" may become "Sales".
    const auto other = wb.table(new_name);
    // A defined name would be read before the table by every formula naming it.
    if ((other && *other != *pos) || (!eq_ignore_ascii_case(new_name, old_name) && is_defined_name(wb, new_name)))
        return user_message("The name entered already exists. Enter a unique name.");
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const Sheet* sheet = ctx.wb.sheet(pos->sheet);
        if (sheet == nullptr) return user_message("no such sheet");
        // A position that no longer fits the sheet's table list ends the command without a change.
        if (pos->table >= sheet->tables.size()) return json(nullptr);
        TableRefs refs;
        refs.structured = [&](const ast::StructRef& ref, FormulaPlace) -> std::optional<ast::Expr> {
            // Nameless references stay nameless, as they hold for whatever the table is called.
            // Those already spelled exactly like the new name need no change either.
            if (ref.table.empty() || ref.table == new_name) return std::nullopt;
            ast::StructRef renamed = ref;
            renamed.table = new_name;
            return ast::Expr::structured(std::move(renamed));
        };
        refs.name = [&](FormulaPlace) -> std::optional<ast::Expr> {
            return ast::Expr::name(orlith_core::SharedStr(new_name));
        };
        // Must come before the name is set: the walk takes the old name from the table, and after
        // the renaming it would look for the new one and miss the references to be changed.
        rewrite_table_refs(ctx.wb, *pos, refs);
        (*ctx.sheet_mut(pos->sheet))->tables[pos->table].name = new_name;
        // Formulas may have changed on any sheet, so the whole workbook is marked for
        // recalculation and no single cells are listed.
        ctx.recalc_all = true;
        return json(nullptr);
    });
}

}  // namespace orlith_engine::cmd::insert
