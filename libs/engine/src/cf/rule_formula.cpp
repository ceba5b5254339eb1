/*
 * Parses rule formulas and evaluates them for the cell under test. A formula is parsed once; a
 * bare literal can then be evaluated once for all cells, while any other tree is shifted from the
 * anchor to each cell. Text that cannot be parsed yields no tree, which away from the anchor
 * becomes a Name error.
 */
#include "orlith_engine/cf/rule_formula.h"

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/parser.h"

namespace orlith_engine::cf {

std::optional<orlith_formula::ast::Expr> parse_rule_formula(std::string_view text) {
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto tree = orlith_formula::parser::parse_syntax(text);
    if (!tree.ok()) return std::nullopt;
    return std::move(tree).value();
}

std::optional<orlith_core::value::Value> literal_value(const orlith_model::workbook::Workbook& book,
                                                       std::uint32_t sheet,
                                                       const std::optional<orlith_formula::ast::Expr>& tree) {
    using Kind = orlith_formula::ast::Expr::Kind;
    // Only a tree that is itself a literal qualifies; a missing tree or any other root gives
    // nothing.
    if (!tree || !(tree->is(Kind::Number) || tree->is(Kind::Text) || tree->is(Kind::Bool) || tree->is(Kind::Error))) {
        return std::nullopt;
    }
    // A literal has no reference to shift and reads neither cell nor clock: any cell gives its value.
    return orlith_calc::recalc::evaluate_expr(book, sheet, 0, 0, *tree);
}

orlith_core::value::Value evaluate_relative(const orlith_model::workbook::Workbook& book, std::uint32_t sheet,
                                            std::uint32_t anchor_row, std::uint32_t anchor_col, std::uint32_t row,
                                            std::uint32_t col, std::string_view text,
                                            const std::optional<orlith_formula::ast::Expr>& tree) {
    // At the anchor the text is read as written, one leading "=" dropped.
    if (row == anchor_row && col == anchor_col) return orlith_calc::recalc::evaluate(book, sheet, row, col, text);
    if (!tree) return orlith_core::value::Value::error(orlith_core::value::CellError::Name);
    // Widened to signed before subtracting, so cells above or left of the anchor get negative
    // shifts.
    const auto rows = static_cast<std::int64_t>(row) - anchor_row;
    const auto cols = static_cast<std::int64_t>(col) - anchor_col;
    // The shift consumes its tree, so a clone is passed and the cached one stays usable for other
    // cells.
    return orlith_calc::recalc::evaluate_expr(book, sheet, row, col,
                                              orlith_formula::adjust::shift_relative(tree->clone(), rows, cols));
}

}  // namespace orlith_engine::cf
