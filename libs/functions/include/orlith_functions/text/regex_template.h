#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

// REGEXREPLACE's replacement text: `$n`, `${n}`, `$name`, `${name}` and `$$`.
namespace orlith_functions::text {

// Every "$" followed by ASCII digits becomes "${digits}", so a group number
// ends with its last digit ("$1a" is group 1, then "a").
std::string rewrite_replacement(std::string_view replacement);

// Appends the rewritten template expanded against one match: `groups[i]` is
// group i (empty when it took no part), `names` maps names to group numbers. A
// missing group inserts nothing; a "$" that starts no reference is copied.
// False as soon as `out` passes MAX_JOIN_BYTES, which stops the replacement.
bool expand_replacement(std::string_view tmpl, std::span<const std::string_view> groups,
                        const std::map<std::string, int>& names, std::string& out);

}  // namespace orlith_functions::text
