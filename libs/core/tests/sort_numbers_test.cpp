#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "orlith_core/sort_numbers.h"

namespace {

// Both sides of the radix threshold, with the sign, exponent and subnormal edges mixed in.
TEST(SortNumbers, OrdersLikeStdSortOnShortAndLongLists) {
    const std::vector<double> edges = {-1e300, 1e300, -0.0, 0.0, std::numeric_limits<double>::denorm_min(),
                                       -std::numeric_limits<double>::denorm_min(), 1.0, -1.0, 1.5, -1.5};
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    for (const std::size_t n : {std::size_t{5}, std::size_t{100'000}}) {
        std::vector<double> numbers(edges.begin(), edges.end());
        while (numbers.size() < n) numbers.push_back(numbers.size() % 3 == 0 ? 42.0 : spread(rng));
        std::shuffle(numbers.begin(), numbers.end(), rng);
        std::vector<double> expected = numbers;
        std::sort(expected.begin(), expected.end());
        orlith_core::sort_numbers(numbers);
        ASSERT_EQ(numbers.size(), expected.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            // Zeros of either sign compare equal, so only their positions are checked.
            ASSERT_EQ(numbers[i], expected[i]) << "at " << i << " of " << n;
        }
    }
}

}  // namespace
