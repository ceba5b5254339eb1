#include "legacy_results.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/array_formula/needs_array.h"

namespace orlith_xlsx::xls {

namespace {

using orlith_formula::ast::Expr;
using orlith_formula::ast::UnOp;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;

// The formula with its whole result taken at its first value, or none when it
// can only give one value.
std::optional<FormulaRef> single_valued(array_formula::Scan& scan, std::size_t sheet, const FormulaRef& formula) {
    if (formula.array()) return std::nullopt;
    auto tree = formula.expr();
    if (!tree || (tree->is(Expr::Kind::Unary) && tree->unary_op() == UnOp::Single)) return std::nullopt;
    if (!scan.expr(*tree, sheet, false, 0).multi) return std::nullopt;
    return FormulaRef(Formula::from_expr(Expr::unary(UnOp::Single, std::move(*tree))));
}

}  // namespace

void keep_results_in_their_cells(orlith_model::workbook::Workbook& workbook) {
    array_formula::NameTrees names;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        // Cells of one formula share its block: it is looked at once. A group's
        // members each read cells of their own, so they are looked at one by one.
        std::unordered_map<const Formula*, std::optional<FormulaRef>> seen;
        std::vector<std::pair<orlith_core::addr::CellRef, FormulaRef>> changed;
        for (const auto entry : workbook.sheets[s]->cells.iter()) {
            const FormulaRef& formula = entry.cell.formula;
            if (!formula) continue;
            const auto look = [&] {
                array_formula::Scan scan{workbook, entry.pos.row, entry.pos.col, names, {}, array_formula::Scan::BUDGET};
                return single_valued(scan, s, formula);
            };
            std::optional<FormulaRef> single;
            if (const Formula* stored = formula.stored()) {
                auto [at, added] = seen.try_emplace(stored);
                if (added) at->second = look();
                single = at->second;
            } else {
                single = look();
            }
            if (single) changed.emplace_back(entry.pos, std::move(*single));
        }
        if (changed.empty()) continue;
        auto* sheet = workbook.sheet_mut(s);
        for (auto& [at, formula] : changed) sheet->cells.get_mut(at.row, at.col)->formula = std::move(formula);
    }
}

}  // namespace orlith_xlsx::xls
