#pragma once

#include <cstddef>
#include <vector>

namespace orlith_core::search {

// The index of the first item for which `before` is false, in items ordered so
// that `before` holds on a prefix (std::partition_point). Each step selects
// instead of branching, so searches at scattered keys cost no mispredicted
// branches: the grid asks one per drawn line.
template <typename T, typename Before>
std::size_t partition_point(const std::vector<T>& items, Before before) noexcept {
    std::size_t n = items.size();
    if (n == 0) return 0;
    const T* base = items.data();
    while (n > 1) {
        const std::size_t half = n / 2;
        base = before(base[half]) ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - items.data()) + (before(*base) ? 1 : 0);
}

}  // namespace orlith_core::search
