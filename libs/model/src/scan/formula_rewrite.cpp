/*
 * Runs a rewrite over the trees of listed formulas and installs the results in the store,
 * returning the positions it replaced. The `when` setting decides whether an unreported or
 * unchanged result is skipped.
 */
#include "orlith_model/scan/formula_rewrite.h"

#include <utility>

namespace orlith_model::scan {

std::vector<CellRef> rewrite_formulas(store::CellStore& store, std::span<const FormulaEntry> list,
                                      const FormulaRewrite& rewrite) {
    std::vector<CellRef> installed;
    for (const FormulaEntry& entry : list) {
        const cell::FormulaRef& old = entry.formula;
        std::optional<orlith_formula::ast::Expr> tree = old.expr();
        if (!tree) continue;
        bool reported = false;
        orlith_formula::ast::Expr rewritten = rewrite.tree(std::move(*tree), entry.pos, reported);
        if (rewrite.when == InstallWhen::Reported && !reported) continue;

        cell::Formula fresh = cell::Formula::from_expr(std::move(rewritten));
        // The new formula is built from the tree alone, so the array range must be carried over,
        // through `rewrite.array` if one is given.
        fresh.array = old.array() && rewrite.array ? rewrite.array(*old.array()) : old.array();
        if (rewrite.when == InstallWhen::TextOrArrayChanged && fresh.array == old.array() && fresh.text == old.text()) {
            continue;
        }
        cell::Cell* cell = store.get_mut(entry.pos.row, entry.pos.col);
        // The list may name a cell the store does not hold; it is skipped and not reported.
        if (!cell) continue;
        cell->formula = cell::FormulaRef(std::move(fresh));
        installed.push_back(entry.pos);
    }
    return installed;
}

}  // namespace orlith_model::scan
