#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_numfmt/parse.h"

namespace orlith_numfmt::render {

// A repeat-to-fill character and the byte offset in the text where it repeats.
struct Fill {
    char32_t ch = 0;
    std::size_t offset = 0;
    friend bool operator==(const Fill&, const Fill&) = default;
};

// What every renderer returns.
struct Out {
    std::string text;
    std::optional<Fill> fill;
    // Every digit of the number's mantissa shown is 0: a negative value gets no sign.
    bool all_zero = false;

    // Puts text in front, moving the fill position with it.
    void prepend(std::string_view s);
};

// A number section's text for the magnitude of x.
Out render_number(const parse::Section& section, double x);

// A General section: the General text of x in at most w characters.
Out render_general(const parse::Section& section, std::size_t w, double x);

// A date section's text for serial x; none when x is not a date of the system
// (negative, not finite, or at or past the end of 9999 once rounded).
std::optional<Out> render_date(const parse::Section& section, orlith_core::date::DateSystem system, double x);

// A section's literal text with `text` in place of each text placeholder.
Out render_text(const parse::Section& section, std::string_view text);

// Working state of render_number, by token index: each token's output text, and
// in fraction layout the replacements for literal text.
using TokenOutputs = std::vector<std::string>;
using Replacements = std::vector<std::optional<std::string>>;

// Indices in [start, end) of digit placeholders, in order.
std::vector<std::size_t> digit_indices(const std::vector<parse::Tok>& toks, std::size_t start, std::size_t end);

// Writes integer digits into placeholders from the right; the leftmost takes
// what remains. `group` inserts thousands separators; `zero_last` makes the
// rightmost placeholder show 0 when no digit reaches it.
void fill_int(const std::vector<parse::Tok>& toks, const std::vector<std::size_t>& placeholders, std::string_view digits,
              bool group, bool zero_last, TokenOutputs& outputs);

// Blanks the tokens of [first, end) in fraction layout: removed, or (spaces)
// replaced by one blank per character.
void blank_range(const std::vector<parse::Tok>& toks, std::size_t first, std::size_t end, bool spaces,
                 TokenOutputs& outputs, Replacements& replacements);

}  // namespace orlith_numfmt::render
