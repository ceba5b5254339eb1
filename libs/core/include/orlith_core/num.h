#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace orlith_core::num {

// Converts a double to an integer type, clamping to its range; NaN gives 0.
// (A plain cast of an out-of-range double is undefined behaviour.)
template <std::integral T>
constexpr T saturating_cast(double x) noexcept {
    if (std::isnan(x)) return 0;
    if (x <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    // max() may not be representable; compare against its double successor bound.
    if (x >= std::ldexp(1.0, std::numeric_limits<T>::digits)) return std::numeric_limits<T>::max();
    return static_cast<T>(x);
}

// Narrows a double to float, clamping to ±FLT_MAX (infinities included); NaN
// stays NaN. (A plain cast of a double beyond the float range is undefined behaviour.)
constexpr float saturating_float(double x) noexcept {
    constexpr double largest = std::numeric_limits<float>::max();
    if (x >= largest) return std::numeric_limits<float>::max();
    if (x <= -largest) return -std::numeric_limits<float>::max();
    return static_cast<float>(x);
}

// Checked arithmetic: none on overflow.
template <std::integral T>
constexpr std::optional<T> checked_add(T a, T b) noexcept {
    T r;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}
template <std::integral T>
constexpr std::optional<T> checked_sub(T a, T b) noexcept {
    T r;
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}
template <std::integral T>
constexpr std::optional<T> checked_mul(T a, T b) noexcept {
    T r;
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

}  // namespace orlith_core::num
