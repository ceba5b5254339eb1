#include "cmd/data/moved_cells.h"

#include <utility>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_formula/adjust.h"

namespace orlith_engine::cmd::data {

using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;

FormulaRef moved_formula(const FormulaRef& formula, std::int64_t rows, std::int64_t cols) {
    if (!formula || (rows == 0 && cols == 0)) return formula;
    auto tree = formula.expr();
    if (!tree || !orlith_formula::adjust::has_relative_refs(*tree)) return formula;
    return FormulaRef(Formula::from_expr(orlith_formula::adjust::shift_relative(std::move(*tree), rows, cols)));
}

void mark_range_changed(Ctx& ctx, std::size_t sheet, const orlith_core::addr::RangeRef& range) {
    const std::uint64_t cells = (std::uint64_t{range.end.row} - range.start.row + 1) *
                                (std::uint64_t{range.end.col} - range.start.col + 1);
    // The transaction refits the listed rows only up to its limit; past it the
    // list would cost without use, so everything is recalculated instead.
    if (cells > REFIT_LIMIT) {
        ctx.recalc_all = true;
        return;
    }
    ctx.changed.reserve(ctx.changed.size() + cells);
    for (const auto at : range.iter()) ctx.changed.emplace_back(sheet, at);
}

}  // namespace orlith_engine::cmd::data
