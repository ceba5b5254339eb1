#include "select.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace orlith_functions::stat {
namespace {

// Ranges this short go straight to nth_element.
constexpr std::ptrdiff_t SHORT = 1024;
constexpr int DIGIT_BITS = 16;

// The IEEE total order as unsigned integers: the sign bit is flipped for a
// positive number, every bit for a negative one (larger magnitudes sort lower).
std::uint64_t total_key(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return bits ^ (bits >> 63 ? ~std::uint64_t{0} : std::uint64_t{1} << 63);
}

bool total_less(double a, double b) { return total_key(a) < total_key(b); }

}  // namespace

double select_at(std::vector<double>& list, std::size_t i) {
    const auto target = list.begin() + static_cast<std::ptrdiff_t>(i);
    auto first = list.begin();
    auto last = list.end();
    // Radix narrowing, most significant 16 bits of the key first: each round
    // keeps the elements sharing the target's digit between first and last,
    // the smaller ones before and the larger after.
    std::vector<std::size_t> counts;
    for (int shift = 64 - DIGIT_BITS; shift >= 0 && last - first > SHORT; shift -= DIGIT_BITS) {
        auto digit = [shift](double x) { return static_cast<std::size_t>((total_key(x) >> shift) & 0xFFFF); };
        counts.assign(std::size_t{1} << DIGIT_BITS, 0);
        for (auto it = first; it != last; ++it) ++counts[digit(*it)];
        auto wanted = static_cast<std::size_t>(target - first);
        std::size_t d = 0;
        while (wanted >= counts[d]) wanted -= counts[d++];
        first = std::partition(first, last, [&](double x) { return digit(x) < d; });
        last = std::partition(first, last, [&](double x) { return digit(x) == d; });
    }
    std::nth_element(first, target, last, total_less);
    return *target;
}

double before_selected(const std::vector<double>& list, std::size_t i) {
    return *std::max_element(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), total_less);
}

double after_selected(const std::vector<double>& list, std::size_t i) {
    return *std::min_element(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end(), total_less);
}

}  // namespace orlith_functions::stat
