#pragma once

#include <optional>
#include <string>
#include <string_view>

// Find-and-replace matching. Letter case is ignored through the full Unicode
// lower-case mapping, taken character by character.
namespace orlith_core::text {

// Whether the text satisfies a find pattern. A pattern holding "*" or "?" is a
// wildcard pattern (matched anywhere unless whole_cell); any other pattern is
// plain text, in which "~" is an ordinary character.
bool matches(std::string_view text, std::string_view pattern, bool match_case, bool whole_cell);

// Whether the whole text matches a pattern in which "*" is any run of
// characters, "?" one character and "~" makes the next character literal.
// Compares characters exactly as passed.
bool wildcard(std::string_view text, std::string_view pattern);

// Every occurrence of `what`, left to right without overlap, replaced by `with`.
// An empty `what` occurs at every character boundary.
std::string replace_exact(std::string_view text, std::string_view what, std::string_view with);

// As replace_exact, letters compared without regard to case; the letter case of
// the rest of the text survives. When lower-casing changes the byte width of
// some character of the text, or `what` is empty, this is replace_exact.
std::string replace_ci(std::string_view text, std::string_view what, std::string_view with);

// A matched text after replacing: `with` whole under whole_cell, else every
// literal occurrence of `what` replaced. A text matched only through wildcards
// comes back unchanged, which `changed` tells apart.
struct Replacement {
    std::string text;
    bool changed = false;
};

// None when the text does not match `what`.
std::optional<Replacement> replace_match(std::string_view text, std::string_view what, std::string_view with,
                                         bool match_case, bool whole_cell);

}  // namespace orlith_core::text
