#pragma once

#include <span>
#include <string>
#include <string_view>

#include "orlith_core/cell_text.h"
#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// What the text rows share: the result limit, the pass-through row and the
// one-character case rule of case-blind matching.
namespace orlith_functions::text {

// A row's value before `util::finish`.
using Result = orlith_core::value::ErrorOr<orlith_core::value::Value>;

// The most characters a text result holds.
inline constexpr std::size_t MAX_CHARS = orlith_core::cell_text::MAX_CHARS;
// Four bytes for each of MAX_CHARS: a join that grows past this stops at once.
inline constexpr std::size_t MAX_JOIN_BYTES = 131'068;

// The text as a value, or #VALUE! above MAX_CHARS characters (counted only
// when the bytes exceed that).
Result check_len(std::string text);

// Argument 0 as a text value: ASC, DBCS, JIS and PHONETIC.
Result identity(std::span<const Arg> args);

// Each character lower-cased by `criteria::lower_char`, one for one, so positions
// in the result are positions in the input.
std::u32string fold(std::u32string_view chars);

// The text's characters; invalid UTF-8 reads as U+FFFD.
std::u32string decode_all(std::string_view text);
// The characters as UTF-8.
std::string encode_all(std::u32string_view chars);

// An ASCII digit, whatever the locale.
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace orlith_functions::text
