/*
 * Stores positions sorted by hash, with a directory over the top hash bits that narrows a lookup
 * to a short stretch. Sorting puts equal hashes side by side, so find returns them as one run, in
 * ascending position.
 */
#include <algorithm>
#include <bit>

#include "orlith_functions/lookup_index.h"

namespace orlith_functions {

namespace {

// About eight entries to a directory slot, so a probe reads one or two cache lines.
constexpr std::size_t PER_SLOT = 8;

}  // namespace

HashedPositions::HashedPositions(std::vector<Entry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.position < b.position;
    });
    hashes_.reserve(entries.size());
    positions_.reserve(entries.size());
    for (const Entry& e : entries) {
        hashes_.push_back(e.hash);
        positions_.push_back(e.position);
    }
    // For 100 entries, 100 / 8 + 1 is 13, rounded up to 16 slots and a shift of 60. At least two
    // slots keep the shift below 64, as shifting by the full width is undefined.
    const std::size_t slots = std::max<std::size_t>(2, std::bit_ceil(entries.size() / PER_SLOT + 1));
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
    starts_.assign(slots + 1, 0);
    // Counting one place ahead lets the running sum turn counts into starts: slot counts 3 and 1
    // become 0, 3, 4.
    for (const std::uint64_t h : hashes_) ++starts_[(h >> shift_) + 1];
    for (std::size_t s = 1; s < starts_.size(); ++s) starts_[s] += starts_[s - 1];
}

std::span<const std::uint32_t> HashedPositions::find(std::uint64_t hash) const noexcept {
    const std::size_t slot = hash >> shift_;
    std::size_t i = starts_[slot];
    const std::size_t end = starts_[slot + 1];
    while (i < end && hashes_[i] < hash) ++i;
    std::size_t j = i;
    while (j < end && hashes_[j] == hash) ++j;
    return std::span<const std::uint32_t>(positions_).subspan(i, j - i);
}

std::size_t HashedPositions::bytes() const noexcept {
    return hashes_.capacity() * sizeof(std::uint64_t) + (positions_.capacity() + starts_.capacity()) * sizeof(std::uint32_t);
}

}  // namespace orlith_functions
