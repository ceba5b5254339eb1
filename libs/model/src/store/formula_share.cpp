#include "orlith_model/store/formula_share.h"

#include <orlith_formula/adjust.h>

namespace orlith_model::cell {

FormulaRef FormulaShare::filled_or(std::uint32_t row, std::uint32_t col, FormulaRef made) const {
    const auto last = last_in_column_.find(col);
    if (!made || !made.tree() || made.array() || last == last_in_column_.end() || last->second.row >= row) return made;
    const FormulaRef& above = last->second.formula;
    if (!above.tree() || above.array()) return made;
    const orlith_formula::ast::RefShift down{static_cast<std::int32_t>(row - last->second.row), 0};
    // Compared as trees: the text a file gives need not be the one printed.
    auto moved = above.expr();
    if (!moved || orlith_formula::adjust::shift_relative(std::move(*moved), down.rows, down.cols) != made.tree()->get())
        return made;
    FormulaRef member = FormulaRef::moved(above, down);
    // Where the moved formula reads other cells than the group's, it was given a block
    // of its own: the one already made serves as well.
    return member.stored() ? made : member;
}

}  // namespace orlith_model::cell
