/*
 * Builds formulas from text or from trees and gives either form back. A formula that parses keeps
 * its printed text and, unless that text is long, its tree; one that does not parse keeps only its
 * text. A moved formula can share the tree of its source and carry a shift, which is applied when
 * the tree is read.
 */
#include "orlith_model/store/cell.h"

#include <orlith_formula/adjust.h>
#include <orlith_formula/parser.h>
#include <orlith_formula/printer.h>

namespace orlith_model::cell {

namespace {

using orlith_formula::ast::Expr;

std::optional<Expr> parse_canonical(std::string_view text) {
    auto parsed = orlith_formula::parser::parse_syntax(text, false);
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

// Printing grows its text as it goes; a cell keeps its formula's text for as
// long as it lives, so without the room left over (a short text then fits in
// the string itself, with nothing on the heap).
std::string kept(std::string printed) {
    printed.shrink_to_fit();
    return printed;
}

}  // namespace

Formula Formula::make(std::string_view text) {
    if (text.starts_with('=')) text.remove_prefix(1);
    // Text that fails to parse is still kept, without a tree, so the input is not lost.
    if (auto formula = parsed(text)) return std::move(*formula);
    Formula formula;
    formula.text = std::string(text);
    return formula;
}

std::optional<Formula> Formula::parsed(std::string_view text) {
    if (text.starts_with('=')) text.remove_prefix(1);
    auto tree = parse_canonical(text);
    if (!tree) return std::nullopt;
    return from_expr(std::move(*tree));
}

Formula Formula::from_expr(Expr tree) {
    Formula formula = group(std::move(tree));
    // A long formula gives up its tree to save memory; expr() then parses the text again on each
    // call.
    if (formula.text.size() > TREE_TEXT_MAX) formula.cached_expr = std::nullopt;
    return formula;
}

Formula Formula::group(Expr tree) {
    Formula formula;
    // Printing must come before the tree is moved into the shared holder. Unlike from_expr, this
    // keeps the tree whatever the length of the text.
    formula.text = kept(orlith_formula::printer::print(tree));
    formula.cached_expr = orlith_core::Shared<Expr>(std::move(tree));
    return formula;
}

bool Formula::moves_as_is(const Expr& tree, orlith_formula::ast::RefShift shift) {
    namespace adjust = orlith_formula::adjust;
    return adjust::reads_same_moved(tree) && adjust::stays_on_sheet(tree, shift);
}

std::string Formula::moved_text(const Expr& tree, orlith_formula::ast::RefShift shift) {
    if (shift.none()) return orlith_formula::printer::print(tree);
    // The shift is applied to a clone, because the tree may be shared with other formulas.
    return orlith_formula::printer::print(orlith_formula::adjust::shift_relative(tree.clone(), shift.rows, shift.cols));
}

Formula Formula::moved(const orlith_core::Shared<Expr>& tree, orlith_formula::ast::RefShift shift) {
    // When the tree cannot be shared under this shift, a rewritten copy becomes the formula's own
    // tree, with no shift left over.
    if (!shift.none() && !moves_as_is(*tree, shift)) {
        return from_expr(orlith_formula::adjust::shift_relative(tree->clone(), shift.rows, shift.cols));
    }
    Formula formula;
    formula.text = kept(moved_text(*tree, shift));
    formula.cached_expr = tree;
    formula.shift = shift;
    return formula;
}

std::optional<Expr> Formula::expr() const {
    if (cached_expr && shift.none()) return (*cached_expr)->clone();
    if (cached_expr) return orlith_formula::adjust::shift_relative((*cached_expr)->clone(), shift.rows, shift.cols);
    return parse_canonical(text);
}

std::optional<orlith_core::Shared<Expr>> Formula::expr_arc() const {
    // An unshifted tree is handed out shared, without a copy; a shifted one has to be built anew.
    if (cached_expr && shift.none()) return *cached_expr;
    if (cached_expr) return orlith_core::Shared<Expr>(*expr());
    auto tree = parse_canonical(text);
    if (!tree) return std::nullopt;
    return orlith_core::Shared<Expr>(std::move(*tree));
}

bool operator==(const Formula& a, const Formula& b) {
    if (a.text != b.text || a.array != b.array || a.cached_expr.has_value() != b.cached_expr.has_value()) return false;
    if (!a.cached_expr) return true;
    const bool same_tree = a.cached_expr->ptr_eq(*b.cached_expr) || **a.cached_expr == **b.cached_expr;
    if (a.shift == b.shift && same_tree) return true;
    // Different trees can mean the same formula once shifted: A1 moved down 2 rows equals an
    // unshifted A3. If neither side has a shift, the trees were already compared above.
    return !(a.shift.none() && b.shift.none()) && *a.expr() == *b.expr();
}

}  // namespace orlith_model::cell
