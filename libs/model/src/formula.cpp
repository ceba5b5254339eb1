/*
 * Compares formulas by text, array and cached tree, trying pointer identity first to spare the
 * deep comparison.
 */
#include "orlith_model/cell.h"

namespace orlith_model::cell {

bool operator==(const Formula& a, const Formula& b) {
    if (a.text != b.text || a.array != b.array || a.cached_expr.has_value() != b.cached_expr.has_value()) return false;
    if (!a.cached_expr) return true;
    return a.cached_expr->ptr_eq(*b.cached_expr) || **a.cached_expr == **b.cached_expr;
}

}  // namespace orlith_model::cell
