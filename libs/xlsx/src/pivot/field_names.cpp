/*
 * Hands out cache field names that stay distinct when case is ignored. All three naming methods
 * share taken_, but only header records a column, so column never finds a derived or merely taken
 * name.
 */
#include "field_names.h"

#include "orlith_core/case_map.h"

namespace orlith_xlsx::pivot {

using orlith_core::case_map::lower;

std::string FieldNames::header(std::string name) {
    // Digits have no case, so the lower form of a numbered name is the lowered base
    // followed by the number.
    const std::string lowered = lower(name);
    // The field index is the number of columns so far, so header must run once per source column,
    // in column order.
    const auto field = static_cast<std::uint32_t>(columns_.size());
    if (taken_.insert(lowered).second) {
        columns_.emplace(lowered, field);
        return name;
    }
    // With Amount and amount2 taken, a second Amount tries 2, fails, and becomes Amount3; the
    // stored number moves on to 4.
    std::uint64_t& next = next_.try_emplace(lowered, 2).first->second;
    for (;; ++next) {
        std::string candidate = lowered + std::to_string(next);
        if (!taken_.insert(candidate).second) continue;
        columns_.emplace(std::move(candidate), field);
        return name + std::to_string(next++);
    }
}

std::string FieldNames::derived(std::string_view base) {
    const std::string lowered = lower(base);
    if (taken_.insert(lowered).second) return std::string(base);
    for (std::uint64_t n = 2;; ++n) {
        if (taken_.insert(lowered + std::to_string(n)).second) return std::string(base) + std::to_string(n);
    }
}

bool FieldNames::take(std::string_view name) { return taken_.insert(lower(name)).second; }

std::optional<std::uint32_t> FieldNames::column(std::string_view name) const {
    const auto found = columns_.find(lower(name));
    if (found == columns_.end()) return std::nullopt;
    return found->second;
}

}  // namespace orlith_xlsx::pivot
