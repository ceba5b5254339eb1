#include "orlith_model/store/cell.h"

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

}  // namespace

Formula Formula::make(std::string_view text) {
    if (text.starts_with('=')) text.remove_prefix(1);
    auto tree = parse_canonical(text);
    if (!tree) {
        Formula formula;
        formula.text = std::string(text);
        return formula;
    }
    return from_expr(std::move(*tree));
}

Formula Formula::from_expr(Expr tree) {
    Formula formula;
    formula.text = orlith_formula::printer::print(tree);
    formula.cached_expr = orlith_core::Shared<Expr>(std::move(tree));
    return formula;
}

std::optional<Expr> Formula::expr() const {
    if (cached_expr) return (*cached_expr)->clone();
    return parse_canonical(text);
}

std::optional<orlith_core::Shared<Expr>> Formula::expr_arc() const {
    if (cached_expr) return cached_expr;
    auto tree = parse_canonical(text);
    if (!tree) return std::nullopt;
    return orlith_core::Shared<Expr>(std::move(*tree));
}

bool operator==(const Formula& a, const Formula& b) {
    if (a.text != b.text || a.array != b.array || a.cached_expr.has_value() != b.cached_expr.has_value()) return false;
    if (!a.cached_expr) return true;
    return a.cached_expr->ptr_eq(*b.cached_expr) || **a.cached_expr == **b.cached_expr;
}

}  // namespace orlith_model::cell
