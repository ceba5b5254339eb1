#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/error.h"

// Flash fill: a small text program learnt from examples typed beside a column.
namespace orlith_engine::fill {

enum class Case { Keep, Upper, Lower, Title };

namespace piece {

struct Literal {
    std::string text;
    friend bool operator==(const Literal&, const Literal&) = default;
};
// A word of the source; a negative index counts from the last word (-1).
struct Token {
    std::int32_t index = 0;
    Case case_ = Case::Keep;  // `case` is a keyword
    friend bool operator==(const Token&, const Token&) = default;
};
// The first character of a word.
struct Initial {
    std::int32_t index = 0;
    Case case_ = Case::Keep;
    friend bool operator==(const Initial&, const Initial&) = default;
};

}  // namespace piece

struct Piece : std::variant<piece::Literal, piece::Token, piece::Initial> {
    using Literal = piece::Literal;
    using Token = piece::Token;
    using Initial = piece::Initial;
    using variant::variant;
};

struct Program {
    std::vector<Piece> pieces;

    // The pieces' texts joined; none when a piece names a word the source lacks.
    std::optional<std::string> apply(std::string_view source) const;

    friend bool operator==(const Program&, const Program&) = default;
};

struct Example {
    std::string source;
    std::string target;
};

// Upper and Lower map the whole text ("ß" gives "SS"); Title upper-cases the
// first character and lower-cases each later one on its own.
std::string apply_case(std::string_view text, Case c);

// The program built from the first example, words counted from the start, or
// else from the end, that reproduces every example; none when neither does.
std::optional<Program> learn(std::span<const Example> examples);

// Fills the empty cells of column `col` next to the run of source texts in
// column `col` - 1 around `row`; gives the number of cells written (0 when
// nothing could be learnt or filled).
orlith_core::Result<std::size_t, EngineError> flash_fill(cmd::Ctx& ctx, std::size_t sheet, std::uint32_t row,
                                                         std::uint32_t col);

}  // namespace orlith_engine::fill
