/*
 * Sorts doubles in place, short lists by comparison and longer ones by a radix sort. For the
 * latter each number becomes an unsigned key of the same order, and the keys are moved digit by
 * digit from the lowest up. The sorted keys are then turned back into doubles.
 */
#include "orlith_core/sort_numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace orlith_core {

namespace {

constexpr std::size_t RADIX_FROM = 4096;  // below this a comparison sort wins
constexpr unsigned DIGIT_BITS = 11;
constexpr std::size_t BUCKETS = std::size_t{1} << DIGIT_BITS;
constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;

// Unsigned keys in the order of the numbers: negatives flipped whole, positives
// with the sign bit set.
std::uint64_t key_of(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return (bits & SIGN) != 0 ? ~bits : bits | SIGN;
}

double number_of(std::uint64_t key) { return std::bit_cast<double>((key & SIGN) != 0 ? key & ~SIGN : ~key); }

}  // namespace

void sort_numbers(std::vector<double>& numbers) {
    const std::size_t n = numbers.size();
    if (n < RADIX_FROM) {
        std::sort(numbers.begin(), numbers.end());
        return;
    }
    std::vector<std::uint64_t> keys(n);
    std::transform(numbers.begin(), numbers.end(), keys.begin(), key_of);
    // Rounds up to 6 digits of 11 bits; the top one holds the 9 bits left over.
    constexpr unsigned DIGITS = (64 + DIGIT_BITS - 1) / DIGIT_BITS;
    std::vector<std::array<std::size_t, BUCKETS>> starts(DIGITS);
    // One pass counts every digit, since moving keys later does not change the counts.
    for (const std::uint64_t k : keys) {
        for (unsigned d = 0; d < DIGITS; ++d) ++starts[d][(k >> (d * DIGIT_BITS)) & (BUCKETS - 1)];
    }
    std::vector<std::uint64_t> buffer;
    for (unsigned d = 0; d < DIGITS; ++d) {
        auto& digit = starts[d];
        // A digit all keys share moves nothing.
        if (std::find(digit.begin(), digit.end(), n) != digit.end()) continue;
        std::size_t at = 0;
        // Counts become first positions: 3, 0, 2 turns into 0, 3, 3.
        for (std::size_t& start : digit) at += std::exchange(start, at);
        buffer.resize(n);
        const unsigned shift = d * DIGIT_BITS;
        // Taking the keys in order keeps equal digits in the order the lower digits gave them.
        for (const std::uint64_t k : keys) buffer[digit[(k >> shift) & (BUCKETS - 1)]++] = k;
        keys.swap(buffer);
    }
    std::transform(keys.begin(), keys.end(), numbers.begin(), number_of);
}

}  // namespace orlith_core
