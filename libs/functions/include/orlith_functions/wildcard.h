#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"

// Case-blind wildcard patterns: "*" any run, "?" one character, "~" escapes the
// next character. Positions count characters (code points), not bytes.
namespace orlith_functions::criteria {

struct Tok {
    enum class Kind : std::uint8_t { Lit, Any, Star };
    Kind kind = Kind::Lit;
    char32_t ch = 0;  // Lit: the character, lower-cased by lower_char

    friend bool operator==(const Tok&, const Tok&) = default;
};

// The one-character lower-casing of patterns and matched text: A-Z to a-z, other
// characters below U+00C0 unchanged, from U+00C0 up the first character of the
// Unicode lower-case mapping.
char32_t lower_char(char32_t c) noexcept;

std::vector<Tok> tokenize(std::string_view pattern);

// Matches tokens against lower-cased characters from position 0, backtracking to
// the last star. Whole: every character must be used; prefix: the first (shortest
// in star order) end. The end position, or none.
std::optional<std::size_t> match_from(std::span<const Tok> tokens, std::span<const char32_t> chars, bool whole);

// The whole text matches. The token form allocates nothing for ASCII text.
bool wildcard_match(std::span<const Tok> tokens, std::string_view text);
bool wildcard_match(std::string_view pattern, std::string_view text);

// The first character position from `start` where the pattern matches a beginning
// of the rest of the text. An empty pattern is found at start up to the text's end.
std::optional<std::size_t> wildcard_find(std::string_view pattern, std::string_view text, std::size_t start);

// A "*" or "?", or a "~" anywhere.
bool has_wildcards(std::string_view text) noexcept;

// The equality of exact-match lookups: same types only; numbers to 15 significant
// digits; texts ignoring case, or with `a` as a pattern when `wildcards` is set.
bool lookup_equal(const orlith_core::value::Value& a, const orlith_core::value::Value& b, bool wildcards);

}  // namespace orlith_functions::criteria
