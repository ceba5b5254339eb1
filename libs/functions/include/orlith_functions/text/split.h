#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

// Cutting a text at delimiters. Positions are characters; case-blind matching
// folds text and delimiters with `fold`, which keeps positions.
namespace orlith_functions::text {

// Characters [start, end) of the text that a delimiter took; start == end for an empty match.
struct Match {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const Match&, const Match&) = default;
};

// The texts of the argument's values in row order, empty texts included; the
// first error element is the result.
orlith_core::value::ErrorOr<std::vector<std::u32string>> delimiters(const orlith_core::value::Value& arg);

// Non-overlapping matches, left to right; the longest delimiter wins at each
// position. With no non-empty delimiter every position 0..n is an empty match.
std::vector<Match> find_matches(std::u32string_view text, std::span<const std::u32string> delims,
                                bool case_insensitive);

// The pieces around the matches, at least one; the whole text when no delimiter is non-empty.
std::vector<std::u32string_view> split_by(std::u32string_view text, std::span<const std::u32string> delims,
                                          bool case_insensitive);

// TEXTBEFORE (before) or TEXTAFTER.
Result text_before_after(std::span<const Arg> args, bool before);
Result textsplit(std::span<const Arg> args);

}  // namespace orlith_functions::text
