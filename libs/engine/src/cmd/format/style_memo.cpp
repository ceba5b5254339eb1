/*
 * Finds the changed style for an old id in a linear probing table, and derives and stores it on a
 * miss. Growth rehashes the entries into a table twice as long.
 */
#include "cmd/format/style_memo.h"

#include <utility>

namespace orlith_engine::cmd::format {
namespace {

constexpr std::size_t FIRST_CAPACITY = 16;

std::size_t slot_of(std::uint64_t key, std::size_t mask) noexcept {
    // Fibonacci hashing spreads neighbouring ids over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

StyleMemo::StyleId StyleMemo::lookup(StyleId old) {
    // Growing before the probe guarantees a free slot, which ends the loop below, and a nonzero
    // size for the mask. With 16 slots the ninth entry triggers it, as 18 exceeds 16.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t key = std::uint64_t{old} + 1;
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = slot_of(key, mask);
    while (slots_[at].key != 0) {
        if (slots_[at].key == key) return slots_[at].value;
        at = (at + 1) & mask;
    }
    const StyleId derived = table_.derive(old, change_);
    slots_[at] = Slot{key, derived};
    ++used_;
    return derived;
}

void StyleMemo::grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? FIRST_CAPACITY : slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    // Stored keys are distinct, so each needs just a free slot, and `used_` stays the same.
    for (const Slot& slot : old) {
        if (slot.key == 0) continue;
        std::size_t at = slot_of(slot.key, mask);
        while (slots_[at].key != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

}  // namespace orlith_engine::cmd::format
