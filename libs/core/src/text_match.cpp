/*
 * Finds a pattern in a text and replaces it, with or without regard to case. A match lowers both
 * sides when case is ignored, then uses a plain search, or the wildcard matcher when the pattern
 * holds `*` or `?`. Replacing a part of a text works on literal hits: they may be found in the
 * lowered text but are cut out of the original, which needs equal byte positions in both.
 */
#include "orlith_core/text_match.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "orlith_core/lower_cursor.h"
#include "orlith_core/utf8.h"

namespace orlith_core::text {
namespace {

struct Lowered {
    std::string text;
    // Every character kept its byte width, so byte positions agree with the source.
    bool same_widths = true;
};

Lowered lower(std::string_view text) {
    Lowered out;
    out.text.reserve(text.size());
    LowerCursor cursor(text, 0);
    while (!cursor.done()) {
        const std::size_t source_start = cursor.pos();
        const std::size_t out_start = out.text.size();
        do {
            utf8::encode(cursor.next(), out.text);
        } while (cursor.pending());
        // Compared per character, so that one that shrinks and one that grows cannot cancel out.
        // KELVIN SIGN, three bytes, lowers to the one-byte k and clears the flag.
        if (cursor.pos() - source_start != out.text.size() - out_start) out.same_widths = false;
    }
    return out;
}

bool has_wildcard(std::string_view pattern) noexcept { return pattern.find_first_of("*?") != std::string_view::npos; }

bool matches_as_given(std::string_view text, std::string_view pattern, bool whole_cell) {
    if (has_wildcard(pattern)) {
        if (whole_cell) return wildcard(text, pattern);
        // A star on both sides lets the hit lie anywhere: `b?` is tried as `*b?*`.
        std::string anywhere;
        anywhere.reserve(pattern.size() + 2);
        anywhere += '*';
        anywhere += pattern;
        anywhere += '*';
        return wildcard(text, anywhere);
    }
    return whole_cell ? text == pattern : text.find(pattern) != std::string_view::npos;
}

struct Token {
    char32_t ch;
    bool wild;  // an unescaped "*" or "?"
};

std::vector<Token> tokens_of(std::string_view pattern) {
    std::vector<Token> tokens;
    tokens.reserve(pattern.size());
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char32_t ch = utf8::decode(pattern, pos);
        if (ch == U'~') {
            // A tilde makes the character after it literal, so `a~*b` gives the tokens a, *, b
            // with none of them wild. A tilde at the very end gives no token.
            if (pos < pattern.size()) tokens.push_back({utf8::decode(pattern, pos), false});
        } else {
            tokens.push_back({ch, ch == U'*' || ch == U'?'});
        }
    }
    return tokens;
}

bool is_star(const Token& t) noexcept { return t.wild && t.ch == U'*'; }

// Replaces in `source` each non-overlapping hit of a non-empty `needle` in
// `haystack`, a text with the same byte positions as the source.
std::string replace_hits(std::string_view source, std::string_view haystack, std::string_view needle,
                         std::string_view with) {
    std::string out;
    out.reserve(source.size());
    std::size_t pos = 0;
    // The search resumes after the hit, so `aa` is found once in `aaa`. An empty needle would be
    // found at the same position forever.
    for (std::size_t hit; (hit = haystack.find(needle, pos)) != std::string_view::npos; pos = hit + needle.size()) {
        out += source.substr(pos, hit - pos);
        out += with;
    }
    out += source.substr(pos);
    return out;
}

}  // namespace

bool matches(std::string_view text, std::string_view pattern, bool match_case, bool whole_cell) {
    if (match_case) return matches_as_given(text, pattern, whole_cell);
    return matches_as_given(lower(text).text, lower(pattern).text, whole_cell);
}

// Walks text and tokens together and, on a mismatch, goes back to the latest star and lets it take
// one more character. Earlier stars need no retry, because they took as little as possible and
// left the most text for the rest. With `*ab` on `abab` the first `ab` ends the pattern too early,
// so the star grows to `ab` and the second one fits.
bool wildcard(std::string_view text, std::string_view pattern) {
    const std::vector<Token> tokens = tokens_of(pattern);
    std::size_t at = 0;  // byte position in the text
    std::size_t tok = 0;
    bool have_star = false;
    std::size_t star_tok = 0;
    std::size_t star_at = 0;
    while (at < text.size()) {
        if (tok < tokens.size() && is_star(tokens[tok])) {
            have_star = true;
            star_tok = tok++;
            star_at = at;
            continue;
        }
        if (tok < tokens.size()) {
            std::size_t next = at;
            const char32_t ch = utf8::decode(text, next);
            if (tokens[tok].wild || tokens[tok].ch == ch) {
                at = next;
                ++tok;
                continue;
            }
        }
        if (!have_star) return false;
        utf8::decode(text, star_at);  // the star takes one more character
        at = star_at;
        tok = star_tok + 1;
    }
    while (tok < tokens.size() && is_star(tokens[tok])) ++tok;
    // Anything left after the trailing stars still needs a character, so `ab?` fails on `ab`.
    return tok == tokens.size();
}

std::string replace_exact(std::string_view text, std::string_view what, std::string_view with) {
    if (!what.empty()) return replace_hits(text, text, what, with);
    // An empty `what` stands before each character and at the end: `ab` with `-` becomes `-a-b-`,
    // and an empty text becomes `-`.
    std::string out(with);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        utf8::decode(text, pos);
        out += text.substr(start, pos - start);
        out += with;
    }
    return out;
}

std::string replace_ci(std::string_view text, std::string_view what, std::string_view with) {
    const Lowered folded = lower(text);
    const std::string folded_what = lower(what).text;
    // Once a width differs, a hit in the folded text has no known place in the source, so only
    // hits in the exact case are replaced.
    if (!folded.same_widths || folded_what.empty()) return replace_exact(text, what, with);
    // The folded text is valid UTF-8, so every hit starts and ends on a character
    // boundary, which the equal widths carry over to the source text.
    return replace_hits(text, folded.text, folded_what, with);
}

std::optional<Replacement> replace_match(std::string_view text, std::string_view what, std::string_view with,
                                         bool match_case, bool whole_cell) {
    if (!matches(text, what, match_case, whole_cell)) return std::nullopt;
    std::string replaced = whole_cell   ? std::string(with)
                           : match_case ? replace_exact(text, what, with)
                                        : replace_ci(text, what, with);
    // A match need not mean a change: replacing `a` by `a` gives a Replacement with `changed`
    // false, while no match gives nullopt.
    const bool changed = replaced != text;
    return Replacement{std::move(replaced), changed};
}

}  // namespace orlith_core::text
