#pragma once

#include <cstdint>
#include <vector>

#include "orlith_model/features/lines.h"

namespace orlith_engine::outline {

// One derived outline group; outlines are never stored, only the levels are.
struct OutlineGroup {
    std::uint32_t start = 0;
    std::uint32_t end = 0;  // inclusive; the summary line is the one after
    std::uint8_t level = 1;
    bool hidden = false;  // every line of the group is hidden

    bool operator==(const OutlineGroup&) const = default;
};

// The groups as they close: ascending end, the deepest first at a shared end.
std::vector<OutlineGroup> groups(const orlith_model::features::LineMap& lines);

// The deepest level used, each capped at 7; 0 without grouped lines.
std::uint8_t max_level(const orlith_model::features::LineMap& lines) noexcept;

}  // namespace orlith_engine::outline
