/*
 * Checks partition_point for each length from 0 to 33: items equal their index, so the predicate
 * `i < cut` must give back cut itself, both ends included.
 */
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_core/search.h"

namespace {

TEST(PartitionPoint, FindsEveryCutOfEveryLength) {
    for (std::size_t n = 0; n <= 33; ++n) {
        std::vector<std::size_t> items(n);
        for (std::size_t i = 0; i < n; ++i) items[i] = i;
        for (std::size_t cut = 0; cut <= n; ++cut)
            EXPECT_EQ(orlith_core::search::partition_point(items, [cut](std::size_t i) { return i < cut; }), cut)
                << n << " items, cut at " << cut;
    }
}

}  // namespace
