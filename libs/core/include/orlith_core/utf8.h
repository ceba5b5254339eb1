#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlith_core::utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point starting at text[pos] and advances pos past it. Invalid or
// truncated sequences read as U+FFFD and consume one byte; never reads past the end.
// Precondition: pos < text.size().
char32_t decode(std::string_view text, std::size_t& pos) noexcept;

// Appends the UTF-8 form of a code point; surrogates and values past U+10FFFF append U+FFFD.
void encode(char32_t cp, std::string& out);

// UTF-16 code units, a character past U+FFFF as a surrogate pair; nothing is normalised.
std::u16string to_utf16(std::string_view text);

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool valid(std::string_view text) noexcept;
// The length of a sequence at the end that the text starts but does not finish
// (a lead byte and the continuation bytes after it, 1 to 3 bytes); 0 otherwise.
std::size_t incomplete_tail(std::string_view text) noexcept;

// The number of code points (each invalid byte counts as one).
std::size_t count_chars(std::string_view text) noexcept;
// The bytes of at most `count` leading code points.
std::string_view first_chars(std::string_view text, std::size_t count) noexcept;

// The Unicode White_Space property (not the C locale's isspace).
bool is_white_space(char32_t cp) noexcept;

// Removes White_Space characters from both ends.
std::string_view trim(std::string_view text) noexcept;
std::string_view trim_start(std::string_view text) noexcept;
std::string_view trim_end(std::string_view text) noexcept;

// ASCII-only case folding: a-z and A-Z change, every other byte stays.
constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) noexcept { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
std::string ascii_lowercase(std::string_view text);
std::string ascii_uppercase(std::string_view text);
// Equal byte length, A-Z equal to a-z, every other byte exact.
bool eq_ignore_ascii_case(std::string_view a, std::string_view b) noexcept;

}  // namespace orlith_core::utf8
