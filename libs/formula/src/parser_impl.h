#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lexeme.h"
#include "orlith_formula/parser.h"

namespace orlith_formula::parser {

// A precedence-climbing parser over the space-filtered tokens of one formula.
// Recursion is bounded by MAX_DEPTH active expression levels. Each step writes its
// node into `out` and returns true, or records the error and returns false.
class Parser {
public:
    static constexpr int MAX_DEPTH = 256;
    // Eof lexemes at position 0 after the list's own Eof, so peeking needs no bounds
    // check; the cursor stops on the first.
    static constexpr std::size_t PAST_END = 2;

    // `tokens` end with Eof and then PAST_END more at position 0; `pending` holds the
    // arguments of the calls being read, the innermost last.
    Parser(std::span<const lexer::Lexeme> tokens, bool locale, std::vector<ast::Expr>& pending)
        : tokens_(tokens), pending_(pending), locale_(locale) {}

    // An expression whose binary operators bind at least `min_power`; a comma is
    // the union operator only when `union_comma` is set.
    bool expr(int min_power, bool union_comma, ast::Expr& out);
    // The binary and postfix operators after the operand in `out`, at one expression level.
    bool climb(int min_power, bool union_comma, ast::Expr& out);
    // expr() for an operand: the whole formula, or one after an operator, an opening
    // parenthesis or a comma.
    bool operand(int min_power, bool union_comma, ast::Expr& out);
    // One operand with its prefix operators.
    bool prefix(bool union_comma, ast::Expr& out);
    // The arguments after an opening parenthesis, through the closing one, left on the
    // pending list from `base` on.
    bool args(std::size_t& base);
    // A word read as a cell, a range, whole rows or columns, or a name; may take the
    // range marker and the word after it.
    bool reference_from_word(ast::SheetSel sheet, std::string_view word, ast::Expr& out);

    // Records a ParseError at the token under the cursor (at 0 once past the last token).
    bool fail(std::string message);
    bool fail(ParseError error);
    ParseError take_error() && { return std::move(*error_); }

    // The token `ahead` (0 or 1) after the cursor.
    const lexer::Lexeme& peek(std::size_t ahead = 0) const noexcept { return tokens_[cursor_ + ahead]; }
    // The token under the cursor, then steps past it; Eof at 0 once past the end.
    const lexer::Lexeme& take() noexcept {
        const lexer::Lexeme& token = tokens_[cursor_];
        if (cursor_ + PAST_END < tokens_.size()) ++cursor_;
        return token;
    }
    bool at_end() const noexcept { return peek().kind == lexer::Tok::Eof; }
    // The most expression levels that were active at once.
    int deepest() const noexcept { return deepest_; }

private:
    bool array_constant(ast::Expr& out);
    bool function_call(std::string_view written, ast::Expr& out);
    bool after_sheet(ast::SheetSel sheet, ast::Expr& out);
    void drop_pending(std::size_t base) {
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(base), pending_.end());
    }

    std::span<const lexer::Lexeme> tokens_;
    std::vector<ast::Expr>& pending_;
    std::optional<ParseError> error_;
    std::size_t cursor_ = 0;
    int depth_ = 0;
    int deepest_ = 0;
    bool locale_;
};

// combine() with the joined node built in the place of `left`.
void combine_into(ast::BinOp op, ast::Expr& left, ast::Expr&& right);

// Builds the node `make` gives in the place of `out`, which it ends first, so the new
// node is never moved there.
template <typename Make>
void build_in_place(ast::Expr& out, Make&& make) {
    if (!out.is(ast::Expr::Kind::Missing)) out.~Expr();  // most slots are fresh
    new (&out) ast::Expr(make());
}

// The anchor of a word that is exactly one A1 cell.
std::optional<ast::RefAnchor> one_cell_anchor(std::string_view word) noexcept;

// describe() of a lexeme.
std::string describe(const lexer::Lexeme& lexeme);

}  // namespace orlith_formula::parser
