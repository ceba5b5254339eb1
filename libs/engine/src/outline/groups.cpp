/*
 * Turns the outline levels of single lines into groups of adjacent lines. One walk keeps an open
 * run per level; a line of level h belongs to runs 1 to h, and a run is closed when a shallower
 * line or a break in the numbering follows. The walk relies on the map giving lines in ascending
 * order.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "orlith_engine/outline.h"

namespace orlith_engine::outline {

namespace {

constexpr std::uint8_t DEEPEST = 7;

std::uint8_t capped(std::uint8_t level) noexcept { return std::min(level, DEEPEST); }

struct Run {
    std::uint32_t start = 0;
    bool hidden = true;
};

// Slot k holds the open run of level k + 1.
using Slots = std::array<std::optional<Run>, DEEPEST>;

// Closes the runs deeper than `keep`, deepest first, ending at `end`.
void close_above(Slots& slots, std::uint8_t keep, std::uint32_t end, std::vector<OutlineGroup>& out) {
    for (std::uint8_t level = DEEPEST; level > keep; --level) {
        auto& slot = slots[level - 1];
        if (!slot) continue;
        out.push_back(OutlineGroup{slot->start, end, level, slot->hidden});
        slot.reset();
    }
}

}  // namespace

std::vector<OutlineGroup> groups(const orlith_model::features::LineMap& lines) {
    std::vector<OutlineGroup> out;
    Slots slots;
    std::optional<std::uint32_t> previous;
    for (const auto& [i, record] : lines) {
        std::uint8_t h = capped(record.outline);
        if (h == 0) continue;
        if (previous) {
            // The limit test keeps the addition from wrapping to 0.
            bool follows = *previous != std::numeric_limits<std::uint32_t>::max() && i == *previous + 1;
            close_above(slots, follows ? h : 0, *previous, out);
        }
        for (std::uint8_t level = 1; level <= h; ++level) {
            auto& slot = slots[level - 1];
            if (slot)
                slot->hidden = slot->hidden && record.hidden;
            else
                slot = Run{i, record.hidden};
        }
        previous = i;
    }
    if (previous) close_above(slots, 0, *previous, out);
    return out;
}

std::uint8_t max_level(const orlith_model::features::LineMap& lines) noexcept {
    std::uint8_t deepest = 0;
    for (const auto& entry : lines) deepest = std::max(deepest, capped(entry.second.outline));
    return deepest;
}

}  // namespace orlith_engine::outline
