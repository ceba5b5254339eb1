/*
 * Replaces the uses of a defined name with a new name across a workbook's formulas. It first works
 * out on which sheets the old text means the name being changed, then goes through the cells and
 * the other formula holders of those sheets, and last through the formulas of the defined names.
 * Matching is done on parsed trees, so the same letters inside a string literal or a longer name
 * are left alone. Sheets are changed through copies that are installed only after a real change.
 * The name's own entry in the list is left to the caller.
 */
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmd/texts/rule_texts.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_model/scan/formula_rewrite.h"

namespace orlith_engine::cmd::formulas {
namespace {

namespace ast = orlith_formula::ast;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// One name node map, applied to trees and to formula texts. A name written
// with a sheet prefix is another node text and so is never matched.
struct NameMap {
    // Both texts are borrowed, so they must outlive the map.
    std::string_view old_name;
    std::string_view new_name;

    // Sets the flag on a match but never clears it, so callers start it at false. With Rate
    // changed to Tax, Rate*2+RATE becomes Tax*2+Tax.
    ast::Expr tree(ast::Expr expr, bool& changed) const {
        return std::move(expr).map([&](ast::Expr node) {
            if (node.kind() != ast::Expr::Kind::Name || !eq_ignore_ascii_case(node.as_name(), old_name)) return node;
            changed = true;
            return ast::Expr::name(orlith_core::SharedStr(new_name));
        });
    }

    // Rewrites a formula text, a leading "=" kept; gives whether it changed.
    bool text(std::string& formula) const {
        auto parsed = orlith_formula::parser::parse_syntax(formula);
        // Text that does not parse is left as it is and reported as unchanged.
        if (!parsed) return false;
        bool changed = false;
        ast::Expr out = tree(std::move(parsed).value(), changed);
        // Returning here keeps the text as written; going through the printer could alter its
        // spelling even though no name was replaced.
        if (!changed) return false;
        std::string written = formula.starts_with('=') ? "=" : "";
        orlith_formula::printer::write_expr(written, out);
        formula = std::move(written);
        return true;
    }

    // An absent formula counts as unchanged.
    bool text(std::optional<std::string>& formula) const { return formula && text(*formula); }
};

// The cell formulas of one sheet, on a copy of its store that replaces the
// sheet's only when a formula changed, so an untouched sheet stays shared.
void rename_in_cells(Workbook& wb, std::size_t index, const NameMap& map) {
    const auto list = orlith_model::scan::formula_cells(wb.sheets[index]->cells);
    if (list.empty()) return;
    auto cells = wb.sheets[index]->cells;
    // Trees are mapped without looking at the cell position, since a name is written the same
    // wherever it is used.
    const orlith_model::scan::FormulaRewrite rewrite{
        .tree = [&](ast::Expr tree, orlith_core::addr::CellRef, bool& changed) {
            return map.tree(std::move(tree), changed);
        },
        .array = {},
        .when = orlith_model::scan::InstallWhen::Reported,
    };
    // An empty result means no cell was rewritten, and the copied store is dropped without asking
    // for a writable sheet.
    if (orlith_model::scan::rewrite_formulas(cells, list, rewrite).empty()) return;
    wb.sheet_mut(index)->cells = std::move(cells);
}

// Rule, validation and sparkline formulas and pivot sources of one sheet.
void rename_in_features(Workbook& wb, std::size_t index, const NameMap& map) {
    // Read-only view of the sheet. The lists below are edited as copies, so the writable sheet is
    // requested only once a change is known.
    const Sheet& shown = *wb.sheets[index];
    auto formats = shown.cond_formats;
    bool formats_changed = false;
    // The flags are gathered with |= because the call on the right must run for each item. A
    // short-circuiting || would stop rewriting after the first change.
    for (auto& format : formats)
        formats_changed |= texts::change_rule_texts(format.rule, [&](std::string& formula) { return map.text(formula); });
    auto validations = shown.validations;
    bool validations_changed = false;
    for (auto& validation : validations) {
        validations_changed |= map.text(validation.f1);
        validations_changed |= map.text(validation.f2);
    }
    auto sparklines = shown.sparklines;
    bool sparklines_changed = false;
    for (auto& sparkline : sparklines) {
        sparklines_changed |= map.text(sparkline.source);
        // The dates text is optional and empty when unused, so an empty one is not sent to the
        // parser.
        if (!sparkline.kept.dates.empty()) sparklines_changed |= map.text(sparkline.kept.dates);
    }
    auto pivots = shown.pivots;
    bool pivots_changed = false;
    for (auto& pivot : pivots) {
        // A pivot source is compared as a whole text and not parsed, so it changes only when it
        // consists of the name alone.
        if (!eq_ignore_ascii_case(pivot.source, map.old_name)) continue;
        pivot.source = std::string(map.new_name);
        pivots_changed = true;
    }
    // Must come before sheet_mut, so that a sheet without matches is not taken for writing.
    if (!formats_changed && !validations_changed && !sparklines_changed && !pivots_changed) return;
    Sheet& sheet = *wb.sheet_mut(index);
    // Only the lists that changed are put back; the others keep their current contents.
    if (formats_changed) sheet.cond_formats = std::move(formats);
    if (validations_changed) sheet.validations = std::move(validations);
    if (sparklines_changed) sheet.sparklines = std::move(sparklines);
    if (pivots_changed) sheet.pivots = std::move(pivots);
}

}  // namespace

void rename_name_in_formulas(Workbook& wb, std::string_view old_name, std::optional<std::size_t> old_scope,
                             std::string_view new_name) {
    // A sheet with its own name of that text means its own name there.
    std::vector<bool> chosen(wb.sheets.size(), !old_scope);
    // A name that belongs to one sheet selects just that sheet, and an index past the end selects
    // none.
    if (old_scope) {
        if (*old_scope < chosen.size()) chosen[*old_scope] = true;
    } else {
        // Renaming the workbook's Rate in a book of three sheets, where the second has its own
        // Rate, gives true, false, true. Formulas on the second sheet go on using its own name.
        for (const auto& name : wb.names)
            if (name.scope && *name.scope < chosen.size() && eq_ignore_ascii_case(name.name, old_name))
                chosen[*name.scope] = false;
    }
    const NameMap map{.old_name = old_name, .new_name = new_name};
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!chosen[i]) continue;
        rename_in_cells(wb, i, map);
        rename_in_features(wb, i, map);
    }
    // The formulas of other names can use the renamed one too. An entry that belongs to a sheet
    // follows that sheet's choice above. In define_name the entry being edited has already left
    // this list.
    for (auto& name : wb.names) {
        const bool seen = !name.scope || (*name.scope < chosen.size() && chosen[*name.scope]);
        if (!seen) continue;
        auto parsed = orlith_formula::parser::parse_syntax(name.formula);
        if (!parsed) continue;
        bool changed = false;
        ast::Expr out = map.tree(std::move(parsed).value(), changed);
        if (!changed) continue;
        // Cleared first because write_expr appends to its target. No equals sign is added, as
        // names store their formulas without one.
        name.formula.clear();
        orlith_formula::printer::write_expr(name.formula, out);
    }
}

}  // namespace orlith_engine::cmd::formulas
