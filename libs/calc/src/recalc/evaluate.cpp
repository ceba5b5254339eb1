/*
 * Evaluates one formula, given as text or as a parsed tree, as though it stood in a given cell,
 * without storing anything in the book. The host gets an empty formula list, so each reference
 * finds no pending formula and reads the value the book already holds.
 */
#include "orlith_calc/recalc/evaluate.h"

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_core/clock.h"
#include "orlith_formula/parser.h"

namespace orlith_calc::recalc {

using orlith_core::value::CellError;
using orlith_core::value::Value;

namespace {

// Every one-off evaluation draws the same numbers.
constexpr std::uint64_t ONE_OFF_RANDOM_STATE = 0x123456789ABCDEF0;

}  // namespace

Value evaluate(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::uint32_t row,
               std::uint32_t col, std::string_view text) {
    auto parsed = orlith_formula::parser::parse_syntax(text);
    // Text that does not parse yields a name error as an ordinary value, so callers have no
    // separate failure to handle.
    if (!parsed) return Value::error(CellError::Name);
    return evaluate_expr(book, sheet, row, col, parsed.value());
}

Value evaluate_expr(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::uint32_t row,
                    std::uint32_t col, const orlith_formula::ast::Expr& expression) {
    static const Formulas no_formulas;
    std::uint64_t rng = ONE_OFF_RANDOM_STATE;
    PassHost host = PassHost::make(book, no_formulas, rng, orlith_core::date::now_serial());
    eval::Evaluator e(host, sheet, {row, col});
    e.depth = 1;
    return e.deref(e.eval_inner(expression));
}

}  // namespace orlith_calc::recalc
