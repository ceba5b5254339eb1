#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_formula/lexer.h"

namespace orlith_formula::lexer {

// A token as the parser reads it: Tok's kinds and payloads, its texts viewing the
// formula, or the list's store where doubled quotes were made single. Copied as bytes.
struct Lexeme {
    std::string_view text;        // Text, Word, Func, Struct, Op; the first sheet of Sheet
    std::string_view last_sheet;  // Sheet, when has_last
    double number = 0;            // Number, never negative
    std::size_t start = 0;
    std::size_t end = 0;
    Tok::Kind kind = Tok::Eof;
    bool boolean = false;  // Bool
    bool has_last = false;
    orlith_core::value::CellError error;          // Error
    ast::TrimMode trim = ast::TrimMode::Leading;  // Trim
    bool writes_binary = false;  // an Op, Space, Colon or Comma that may join two operands
    ast::BinOp binary = ast::BinOp::Add;  // which, when it does (a Comma only as the union)

    // The token with its own copies of the texts.
    Token token() const;
};

struct Lexemes {
    std::vector<Lexeme> items;  // ends with Eof
    std::deque<std::string> store;
    bool spaced = false;  // whether any item is a Space
};

// The lexemes of a formula (without its "=") into `out`, whose old contents go.
std::optional<parser::ParseError> lex(std::string_view text, bool locale, Lexemes& out);

}  // namespace orlith_formula::lexer
