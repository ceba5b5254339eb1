#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/cell_error.h"
#include "orlith_formula/ast.h"
#include "orlith_formula/parse_error.h"

namespace orlith_formula::lexer {

// One formula token. `kind` selects which payload fields mean anything.
struct Tok {
    enum Kind : std::uint8_t {
        Number, Text, Bool, Error, Word, Sheet, Func, Struct, Op,
        LParen, RParen, LBrace, RBrace, Comma, Semicolon, Colon, Trim, Space, Eof
    };

    // Small fields last, so they share one word of padding.
    double number = 0;                                  // Number, never negative
    std::string text;  // Text, Word, Func, Struct, Op; the first sheet of Sheet
    std::optional<std::string> last_sheet;              // Sheet
    Kind kind = Eof;
    bool boolean = false;                               // Bool
    orlith_core::value::CellError error;                // Error
    ast::TrimMode trim = ast::TrimMode::Leading;        // Trim

    static Tok make_number(double value);
    static Tok make_text(std::string value);
    static Tok make_bool(bool value);
    static Tok make_error(orlith_core::value::CellError value);
    static Tok make_word(std::string value);
    static Tok make_sheet(std::string first, std::optional<std::string> last = std::nullopt);
    static Tok make_func(std::string name);
    static Tok make_struct(std::string inner);
    static Tok make_op(std::string_view op);
    static Tok make_trim(ast::TrimMode mode);
    static Tok make(Kind kind);  // the variants without payload

    // Number(1.0), Word("A1"), Sheet("S1", Some("S3")), Trim(Leading), RBrace.
    std::string debug() const;

    friend bool operator==(const Tok& a, const Tok& b) noexcept;
};

// A token and the byte range [start, end) of the text it came from.
struct Token {
    Tok tok;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The tokens of a formula (without its "="), ending with Eof. With the locale flag the
// decimal separator is ",", ";" separates arguments and "\" array columns.
parser::Parsed<std::vector<Token>> tokenize_locale(std::string_view text, bool locale);

// Unicode letters and digits, and "$", ".", "?", "\", "_".
bool is_word_char(char32_t c) noexcept;

// "A", "$AB", "B$5", "12": what may end a range before a trim point.
bool is_range_end(std::string_view text) noexcept;

}  // namespace orlith_formula::lexer
