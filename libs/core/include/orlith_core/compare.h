#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/value.h"

namespace orlith_core::value {

enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

constexpr Ordering reverse(Ordering o) noexcept { return static_cast<Ordering>(-static_cast<int>(o)); }

// The one total order of values: numbers < texts < booleans < errors < blank <
// arrays, with a blank standing for 0, "" or FALSE against those. Antisymmetric
// but not transitive (a blank equals 0 and "", yet 0 < ""), so it must never
// drive std::sort or a std::map; sort with stable_sort_by_compare.
Ordering compare(const Value& a, const Value& b) noexcept;

namespace detail {
// Numbers within 1e-13 of each other (or a NaN): their 15-digit texts decide.
Ordering compare_close_numbers(double a, double b) noexcept;
}  // namespace detail

// Numbers agreeing to 15 significant digits are Equal; NaN equals every number.
// Inline: sorts and lookups call it per element.
inline Ordering compare_numbers(double a, double b) noexcept {
    if (a == b) return Ordering::Equal;
    const double fa = std::fabs(a);
    const double fb = std::fabs(b);
    const double larger = fa > fb ? fa : fb;
    if (std::fabs(a - b) > larger * 1e-13) return a < b ? Ordering::Less : Ordering::Greater;
    return detail::compare_close_numbers(a, b);
}

// Case-blind: code points of the full lower-case mapping, character by character.
// No normalisation or collation. Allocates nothing.
Ordering compare_text(std::string_view a, std::string_view b) noexcept;

// x through its 15-significant-digit text and back; 0, infinities and NaN unchanged.
double round15(double x) noexcept;

namespace detail {

// Guarded at the front: a comparison that is not transitive cannot walk it off the range.
template <typename T, typename Compare>
void insertion_sort(T* first, T* last, Compare& cmp) {
    for (T* i = first + 1; i < last; ++i) {
        if (cmp(std::as_const(*i), std::as_const(*(i - 1))) != Ordering::Less) continue;
        T item = std::move(*i);
        T* j = i;
        do {
            *j = std::move(*(j - 1));
            --j;
        } while (j > first && cmp(std::as_const(item), std::as_const(*(j - 1))) == Ordering::Less);
        *j = std::move(item);
    }
}

// Merges [first, mid) and [mid, last) in place through `buffer`, which holds the
// left run. Takes from the right only when it is strictly Less, so equal items
// keep their order; the output never overtakes the unread right items.
template <typename T, typename Compare>
void merge_runs(T* first, T* mid, T* last, T* buffer, Compare& cmp) {
    if (cmp(std::as_const(*mid), std::as_const(*(mid - 1))) != Ordering::Less) return;
    T* const buffer_end = std::move(first, mid, buffer);
    T* left = buffer;
    T* right = mid;
    T* out = first;
    while (left < buffer_end && right < last) {
        if (cmp(std::as_const(*right), std::as_const(*left)) == Ordering::Less)
            *out++ = std::move(*right++);
        else
            *out++ = std::move(*left++);
    }
    std::move(left, buffer_end, out);
}

}  // namespace detail

// The only way to sort by `compare` (or any three-way comparison built on it):
// a stable merge sort whose every step is bounded by indexes, so a comparison
// that is not transitive gives some order but never undefined behaviour.
// `cmp(a, b)` returns an Ordering; items that compare Equal keep their order.
template <typename T, typename Compare>
void stable_sort_by_compare(std::span<T> items, Compare cmp) {
    constexpr std::size_t run = 16;
    // Short lists are one insertion sort: cheaper than runs and a merge.
    constexpr std::size_t merge_from = 21;
    const std::size_t n = items.size();
    T* const data = items.data();
    if (n < 2) return;
    if (n < merge_from) {
        detail::insertion_sort(data, data + n, cmp);
        return;
    }
    for (std::size_t i = 0; i < n; i += run) detail::insertion_sort(data + i, data + std::min(i + run, n), cmp);

    std::size_t widest = run;
    while (widest < n - widest) widest *= 2;
    std::vector<T> buffer(widest);
    for (std::size_t width = run; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n - width; lo += 2 * width) {
            const std::size_t mid = lo + width;
            detail::merge_runs(data + lo, data + mid, data + std::min(mid + width, n), buffer.data(), cmp);
        }
    }
}

// Values in ascending `compare` order, stable.
void sort_values(std::span<Value> values);

}  // namespace orlith_core::value
