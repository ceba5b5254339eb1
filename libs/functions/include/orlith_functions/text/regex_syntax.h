#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The pattern as RE2 should read it. RE2's \d, \w and \s are ASCII, so they and
// their negations become Unicode classes; `(?<name>` becomes `(?P<name>`. Patterns
// RE2 would read differently from the documented syntax are refused here.
namespace orlith_functions::text {

// Groups, classes and repetitions may nest this deep.
inline constexpr int MAX_NESTING = 100;

// The longest rewritten pattern. \W and \S inside a class become explicit ranges
// of about 10 KB each; without this bound 32 KB of "[\W]" would build 87 MB of
// pattern and take seconds before RE2 refused the program.
inline constexpr std::size_t MAX_REWRITTEN_BYTES = 1 << 20;

// The rewritten pattern, or none when it nests deeper than MAX_NESTING, uses
// class set operations (a nested class, &&, -- or ~~ inside a class) or passes
// MAX_REWRITTEN_BYTES. Anything else RE2 refuses is left for RE2 to refuse.
std::optional<std::string> translate_pattern(std::string_view pattern);

}  // namespace orlith_functions::text
