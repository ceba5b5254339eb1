#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/result.h"
#include "orlith_formula/ast.h"
#include "orlith_formula/lexer.h"
#include "orlith_formula/parse_error.h"

namespace orlith_formula::parser {

// Formula text (one leading "=" is dropped) to its syntax tree. Only the cell
// editor's localized input sets the locale flag.
Parsed<ast::Expr> parse_syntax(std::string_view text, bool locale = false);

// Binding powers: a binary operator binds its operands this tightly (higher is
// tighter; all are left-associative), the operand of a prefix + or - is read at the
// sign's power, and a postfix % applies to operands read at or below its power.
int binary_power(ast::BinOp op) noexcept;
inline constexpr int SIGN_OPERAND_POWER = 60;
inline constexpr int PERCENT_POWER = 70;

// Joins two operands; a range between two cells, the second on the current sheet,
// folds into one range reference.
ast::Expr combine(ast::BinOp op, ast::Expr&& left, ast::Expr&& right);

// How a token is named in messages: "`)`", "`,`", "end of formula", or its debug text.
std::string describe(const lexer::Tok& tok);

// Upper-cases ASCII letters and drops the file prefixes "_xlfn.", "_xlws." and
// "_xlfn._xlws."; "_xludf." stays, in lower case.
std::string normalize_function_name(std::string_view name);

struct RowWord {
    std::uint32_t row = 0;  // zero-based
    bool absolute = false;
};

// "$3" or "+3" as a row from 1 to 1048576; all leading "$" are skipped.
std::optional<RowWord> word_is_row(std::string_view word) noexcept;

// The bracket text of a structured reference, after the table name (empty when the
// brackets stand alone). Fails with the message only; the caller positions it.
orlith_core::Result<ast::StructRef> parse_struct(std::string_view table, std::string_view bracket_text);

}  // namespace orlith_formula::parser
