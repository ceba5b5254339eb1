/*
 * Numbers distinct hashes in order of first insertion, using an open-addressed table with linear
 * probing. A stored hash of 0 marks a free slot. The table is kept at most half full, so a probe
 * always reaches a free slot and ends.
 */
#include <algorithm>
#include <bit>

#include "orlith_functions/lookup_index.h"

namespace orlith_functions {

HashClasses::HashClasses(std::size_t expected) {
    // At most half full, so a probe meets few others.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, expected * 2));
    hashes_.assign(slots, 0);
    classes_.assign(slots, NONE);
    mask_ = slots - 1;
}

std::uint32_t HashClasses::find(std::uint64_t hash) const noexcept {
    // Zero means a free slot, so it is stored as 1; find and insert must map it alike.
    if (hash == 0) hash = 1;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        if (hashes_[i] == hash) return classes_[i];
        if (hashes_[i] == 0) return NONE;
    }
}

std::uint32_t HashClasses::insert(std::uint64_t hash, bool& added) {
    if (hash == 0) hash = 1;
    // With 16 slots, the ninth class gives 18 > 16 and doubles the table. Class numbers move along
    // unchanged, so those already handed out stay valid.
    if ((std::size_t{count_} + 1) * 2 > hashes_.size()) {
        // More classes than expected: twice the room, every entry placed again.
        std::vector<std::uint64_t> hashes(hashes_.size() * 2, 0);
        std::vector<std::uint32_t> classes(hashes.size(), NONE);
        const std::size_t mask = hashes.size() - 1;
        for (std::size_t k = 0; k < hashes_.size(); ++k) {
            if (hashes_[k] == 0) continue;
            std::size_t i = hashes_[k] & mask;
            while (hashes[i] != 0) i = (i + 1) & mask;
            hashes[i] = hashes_[k];
            classes[i] = classes_[k];
        }
        hashes_ = std::move(hashes);
        classes_ = std::move(classes);
        mask_ = mask;
    }
    std::size_t i = hash & mask_;
    for (; hashes_[i] != 0; i = (i + 1) & mask_) {
        if (hashes_[i] == hash) {
            added = false;
            return classes_[i];
        }
    }
    hashes_[i] = hash;
    classes_[i] = count_;
    added = true;
    return count_++;
}

}  // namespace orlith_functions
