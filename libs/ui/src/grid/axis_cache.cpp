/*
 * Reuses the line index and outline built for an axis as long as its records, count and default
 * size stay the same, in a small list shared by all callers under one mutex.
 */
#include "orlith_ui/grid/axis_cache.h"

#include <algorithm>
#include <bit>
#include <mutex>

namespace orlith_ui::grid {

namespace {

struct Cached {
    // Keeps the map alive while cached, so the pointer comparison cannot match a new map at a
    // reused address.
    orlith_core::Shared<orlith_model::features::LineMap> records;
    std::uint32_t count;
    float default_size;
    AxisLines lines;
};

// Enough for both axes of a few sheets shown at once.
constexpr std::size_t CAPACITY = 8;

}  // namespace

AxisLines shared_axis_lines(const orlith_core::Shared<orlith_model::features::LineMap>& records, std::uint32_t count,
                            float default_size) {
    static std::mutex lock;
    static std::vector<Cached> cache;  // most recently used last
    std::lock_guard guard(lock);
    auto hit = std::ranges::find_if(cache, [&](const Cached& c) {
        // Comparing sizes by their bits lets a NaN size find its own entry again.
        return c.records.ptr_eq(records) && c.count == count &&
               std::bit_cast<std::uint32_t>(c.default_size) == std::bit_cast<std::uint32_t>(default_size);
    });
    if (hit != cache.end()) {
        // Moves the hit to the back: [A, B, C] with a hit on A becomes [B, C, A].
        std::rotate(hit, hit + 1, cache.end());
        return cache.back().lines;
    }
    if (cache.size() == CAPACITY) cache.erase(cache.begin());
    AxisLines lines{orlith_core::Shared<orlith_model::sheet::LineIndex>::make(*records, count, default_size),
                    orlith_core::Shared<Outline>::make(Outline{orlith_engine::outline::groups(*records),
                                                               orlith_engine::outline::max_level(*records)})};
    cache.push_back(Cached{records, count, default_size, lines});
    return lines;
}

}  // namespace orlith_ui::grid
