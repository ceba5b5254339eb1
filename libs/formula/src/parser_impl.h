#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "lexeme.h"
#include "orlith_formula/parser.h"

namespace orlith_formula::parser {

// A precedence-climbing parser over the space-filtered tokens of one formula.
// Recursion is bounded by MAX_DEPTH active expression levels.
class Parser {
public:
    static constexpr int MAX_DEPTH = 256;

    Parser(std::span<const lexer::Lexeme> tokens, bool locale) : tokens_(tokens), locale_(locale) {}

    // Parses an expression whose binary operators bind at least `min_power`; a comma is
    // the union operator only when `union_comma` is set.
    Parsed<ast::Expr> expr(int min_power, bool union_comma);
    // One operand with its prefix operators.
    Parsed<ast::Expr> prefix(bool union_comma);
    // The arguments after an opening parenthesis, through the closing one.
    Parsed<std::vector<ast::Expr>> args();
    // A word read as a cell, a range, whole rows or columns, or a name; may take the
    // range marker and the word after it.
    Parsed<ast::Expr> reference_from_word(ast::SheetSel sheet, std::string_view word);

    // A ParseError at the token under the cursor, or at 0 once past the last token.
    ParseError err(std::string message) const;
    const lexer::Lexeme& peek(std::size_t ahead = 0) const noexcept {
        const std::size_t i = cursor_ + ahead;
        return i < tokens_.size() ? tokens_[i] : eof_;
    }
    // The token under the cursor, then steps past it; Eof once past the end.
    const lexer::Lexeme& take();
    bool at_end() const noexcept { return peek().kind == lexer::Tok::Eof; }

private:
    Parsed<ast::Expr> array_constant();
    Parsed<ast::Expr> function_call(std::string_view written);
    Parsed<ast::Expr> after_sheet(ast::SheetSel sheet);

    std::span<const lexer::Lexeme> tokens_;
    lexer::Lexeme eof_;  // what reading past the end gives
    std::size_t cursor_ = 0;
    int depth_ = 0;
    bool locale_;
};

// describe() of a lexeme.
std::string describe(const lexer::Lexeme& lexeme);

}  // namespace orlith_formula::parser
