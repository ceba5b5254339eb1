/*
 * Maps a comparison word to its operator through a fixed table, giving an empty optional for a
 * word the table lacks.
 */
#include "cmd/comparison_names.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace orlith_engine::cmd {

using orlith_model::features::CfOperator;

// Matching is exact and case-sensitive: "greaterThan" and "greater" both give Greater, but
// "GreaterThan" gives nothing.
std::optional<CfOperator> comparison_named(std::string_view word) {
    constexpr std::pair<std::string_view, CfOperator> WORDS[] = {
        {"between", CfOperator::Between},
        {"notBetween", CfOperator::NotBetween},
        {"equal", CfOperator::Equal},
        {"notEqual", CfOperator::NotEqual},
        {"greater", CfOperator::Greater},
        {"greaterThan", CfOperator::Greater},
        {"less", CfOperator::Less},
        {"lessThan", CfOperator::Less},
        {"greaterOrEqual", CfOperator::GreaterOrEqual},
        {"greaterThanOrEqual", CfOperator::GreaterOrEqual},
        {"lessOrEqual", CfOperator::LessOrEqual},
        {"lessThanOrEqual", CfOperator::LessOrEqual},
    };
    // The projection compares only each pair's word; the scan stops at the first match, so words
    // must stay unique.
    const auto* found = std::ranges::find(WORDS, word, &std::pair<std::string_view, CfOperator>::first);
    if (found == std::end(WORDS)) return std::nullopt;
    return found->second;
}

}  // namespace orlith_engine::cmd
