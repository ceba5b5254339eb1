#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_formula/lexer.h"

namespace orlith_formula::lexer {

// A token as the parser reads it: Tok's kinds and payloads, its texts viewing the
// formula, or the list's store where doubled quotes were made single. Copied as bytes.
// Only the fields of its kind mean anything; `has_last` and `writes_binary` always do.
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

// Lexemes in one block that grows as needed and is reused: appending hands back a
// slot, left as an earlier use wrote it, that the caller writes whole.
class LexemeList {
public:
    [[gnu::always_inline]] Lexeme& append() {
        if (size_ == capacity_) [[unlikely]]
            grow();
        return data_[size_++];
    }
    void clear() noexcept { size_ = 0; }
    // Keeps the first `count`.
    void truncate(std::size_t count) noexcept { size_ = count < size_ ? count : size_; }
    // Gives the block back.
    void release() noexcept {
        data_.reset();
        size_ = capacity_ = 0;
    }

    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    Lexeme& operator[](std::size_t i) noexcept { return data_[i]; }
    const Lexeme& operator[](std::size_t i) const noexcept { return data_[i]; }
    Lexeme& back() noexcept { return data_[size_ - 1]; }
    const Lexeme* begin() const noexcept { return data_.get(); }
    const Lexeme* end() const noexcept { return data_.get() + size_; }
    operator std::span<const Lexeme>() const noexcept { return {data_.get(), size_}; }

private:
    [[gnu::noinline]] void grow();

    std::unique_ptr<Lexeme[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct Lexemes {
    LexemeList items;  // ends with Eof
    std::deque<std::string> store;
    bool spaced = false;  // whether any item is a Space
};

// The lexemes of a formula (without its "=") into `out`, whose old contents go.
std::optional<parser::ParseError> lex(std::string_view text, bool locale, Lexemes& out);

}  // namespace orlith_formula::lexer
