#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "orlith_core/num.h"
#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

// What the maths rows share beyond util.
namespace orlith_functions::math {

// 2^53: from here on a double no longer holds every whole number.
inline constexpr double TWO_53 = 9007199254740992.0;

// Argument i's value, a blank when it is absent.
inline const orlith_core::value::Value& arg_value(std::span<const Arg> args, std::size_t i) noexcept {
    static const orlith_core::value::Value blank;
    return i < args.size() ? args[i].value : blank;
}

// Element k of an array in row-major order; a blank past the end of a malformed array's data.
inline const orlith_core::value::Value& element(const orlith_core::value::Array& a, std::size_t k) noexcept {
    static const orlith_core::value::Value blank;
    return k < a.data.size() ? a.data[k] : blank;
}

// rows x cols, or the largest size when that overflows (only a malformed array can claim it).
inline std::size_t cell_count(const orlith_core::value::Array& a) noexcept {
    return orlith_core::num::checked_mul(a.rows, a.cols).value_or(SIZE_MAX);
}

using util::finish_number;

}  // namespace orlith_functions::math
