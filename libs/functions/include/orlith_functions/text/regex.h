#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/text/helpers.h"

namespace re2 {
class RE2;
}

// The regular-expression rows, on RE2: UTF-8, leftmost-first, `.` not matching a
// line feed, `^` and `$` at the ends of the text only.
namespace orlith_functions::text {

using Regex = std::shared_ptr<const re2::RE2>;

// The longest pattern compiled, in bytes.
inline constexpr std::size_t MAX_PATTERN_BYTES = 32'767;
// RE2's one memory budget: two thirds of it caps the forward program, at 8 bytes
// an instruction, so a program past 4 MiB fails to compile; what the program
// leaves of those two thirds is its automaton cache, and the last third is the
// reverse program's.
inline constexpr std::int64_t REGEX_MAX_MEM = 6 << 20;

// The compiled pattern, or #VALUE! when it is too long, nests too deep or does not
// compile. Compiled expressions are kept per thread (the last 64 used), so a
// pattern lifted over a range compiles once.
orlith_core::value::ErrorOr<Regex> build_regex(std::string_view pattern, bool case_insensitive);

Result regextest(std::span<const Arg> args);
Result regexextract(std::span<const Arg> args);
Result regexreplace(std::span<const Arg> args);

}  // namespace orlith_functions::text
