/*
 * Matches text against case-blind wildcard patterns and decides the equality of exact lookups.
 * tokenize turns a pattern into lower-cased tokens, the text is folded by the same rule, and
 * match_chars walks the two together. wildcard_match demands the whole text, whereas wildcard_find
 * tries a prefix match at one start position after another. Callers of match_from must pass
 * characters already folded by lower_char, since it compares them as they are.
 */
#include "orlith_functions/wildcard.h"

#include <unicode/uchar.h>


#include "orlith_core/compare.h"
#include "orlith_core/utf8.h"

namespace orlith_functions::criteria {
namespace {

using orlith_core::value::Ordering;
using orlith_core::value::Value;

constexpr std::size_t NO_STAR = SIZE_MAX;

// The classic matcher over any random-access run of lower-cased characters.
template <typename CharAt>
std::optional<std::size_t> match_chars(std::span<const Tok> tokens, std::size_t n, CharAt char_at, bool whole) {
    std::size_t p = 0;
    std::size_t t = 0;
    // star is the index of the last star and star_t the end of the run it has absorbed.
    // Remembering one star is enough, because lengthening an earlier run cannot open a match that
    // the later star would miss. With "a*b" on "acb", the star first takes nothing, b fails on c,
    // star_t moves from 1 to 2, and b then matches for an end of 3.
    std::size_t star = NO_STAR;
    std::size_t star_t = 0;
    for (;;) {
        if (p < tokens.size()) {
            const Tok& tok = tokens[p];
            if (tok.kind == Tok::Kind::Star) {
                star = p++;
                star_t = t;
                continue;
            }
            if (t < n && (tok.kind == Tok::Kind::Any || tok.ch == char_at(t))) {
                ++p;
                ++t;
                continue;
            }
        } else if (!whole || t == n) {
            // A prefix match ends as soon as the tokens run out, so a trailing star takes nothing:
            // "a*" on "abc" ends at 1.
            return t;
        }
        // The last star absorbs one more character, or the match fails.
        if (star == NO_STAR || star_t >= n) return std::nullopt;
        t = ++star_t;
        p = star + 1;
    }
}

bool is_ascii(std::string_view text) noexcept {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The text's characters lower-cased by lower_char, in `out`.
void lower_chars(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t pos = 0; pos < text.size();) out.push_back(lower_char(orlith_core::utf8::decode(text, pos)));
}

}  // namespace

char32_t lower_char(char32_t c) noexcept {
    if (c < 0x80) return static_cast<unsigned char>(orlith_core::utf8::ascii_lower(static_cast<char>(c)));
    if (c < 0xC0) return c;
    // u_tolower maps one character to one character, which keeps positions in folded text equal to
    // those in the original.
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::vector<Tok> tokenize(std::string_view pattern) {
    std::vector<Tok> tokens;
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char32_t c = orlith_core::utf8::decode(pattern, pos);
        if (c == U'*') {
            tokens.push_back({Tok::Kind::Star, 0});
        } else if (c == U'?') {
            tokens.push_back({Tok::Kind::Any, 0});
        } else if (c == U'~' && pos < pattern.size()) {
            // Whatever follows "~" becomes a literal, so "~*" stands for a star character. A "~"
            // that ends the pattern has nothing to escape and stands for itself.
            tokens.push_back({Tok::Kind::Lit, lower_char(orlith_core::utf8::decode(pattern, pos))});
        } else {
            tokens.push_back({Tok::Kind::Lit, lower_char(c)});
        }
    }
    return tokens;
}

std::optional<std::size_t> match_from(std::span<const Tok> tokens, std::span<const char32_t> chars, bool whole) {
    return match_chars(tokens, chars.size(), [&](std::size_t i) { return chars[i]; }, whole);
}

bool wildcard_match(std::span<const Tok> tokens, std::string_view text) {
    // In ASCII text each byte is one character, so bytes can be indexed directly and folded on the
    // fly.
    if (is_ascii(text)) {
        const auto char_at = [&](std::size_t i) {
            return static_cast<char32_t>(static_cast<unsigned char>(orlith_core::utf8::ascii_lower(text[i])));
        };
        return match_chars(tokens, text.size(), char_at, true).has_value();
    }
    std::vector<char32_t> chars;
    lower_chars(text, chars);
    return match_from(tokens, chars, true).has_value();
}

bool wildcard_match(std::string_view pattern, std::string_view text) {
    return wildcard_match(tokenize(pattern), text);
}

std::optional<std::size_t> wildcard_find(std::string_view pattern, std::string_view text, std::size_t start) {
    const std::vector<Tok> tokens = tokenize(pattern);
    std::vector<char32_t> chars;
    lower_chars(text, chars);
    // The empty pattern needs its own answer because the loop below stops short of the text's end,
    // where this pattern is still found. A non-empty one is not tried there, not even "*".
    if (tokens.empty()) return start <= chars.size() ? std::optional(start) : std::nullopt;
    for (std::size_t i = start; i < chars.size(); ++i)
        if (match_from(tokens, std::span(chars).subspan(i), false)) return i;
    return std::nullopt;
}

bool has_wildcards(std::string_view text) noexcept { return text.find_first_of("*?~") != std::string_view::npos; }

bool lookup_equal(const Value& a, const Value& b, bool wildcards) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Number:
        return orlith_core::value::compare_numbers(a.as_number(), b.as_number()) == Ordering::Equal;
    case Value::Kind::Text:
        // Only `a` is read as a pattern, so the arguments are not interchangeable here.
        if (wildcards) return wildcard_match(a.as_text().view(), b.as_text().view());
        return orlith_core::value::compare_text(a.as_text(), b.as_text()) == Ordering::Equal;
    case Value::Kind::Bool: return a.as_bool() == b.as_bool();
    case Value::Kind::Error: return a.as_error() == b.as_error();
    case Value::Kind::Empty: return true;
    // An array equals nothing, itself included.
    case Value::Kind::Array: return false;
    }
    return false;
}

}  // namespace orlith_functions::criteria
