#include <bit>
#include <cstdint>
#include <limits>

#include "orlith_engine/pivot/items.h"

namespace orlith_engine::pivot {
namespace {

// Orders like IEEE-754 totalOrder when compared as signed integers: negative
// numbers have their magnitude bits flipped, so -0 comes before +0.
std::int64_t total_order_key(double x) noexcept {
    auto bits = std::bit_cast<std::int64_t>(x);
    bits ^= (bits >> 63) & std::numeric_limits<std::int64_t>::max();
    return bits;
}

}  // namespace

std::strong_ordering cmp_items(const Item& a, const Item& b) noexcept {
    if (const auto by_rank = a.rank <=> b.rank; by_rank != 0) return by_rank;
    if (const auto by_number = total_order_key(a.number) <=> total_order_key(b.number); by_number != 0)
        return by_number;
    const int by_label = std::string_view(a.folded).compare(b.folded);
    return by_label <=> 0;
}

}  // namespace orlith_engine::pivot
