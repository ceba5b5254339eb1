#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>

#include "orlith_core/num.h"
#include "orlith_core/utf8.h"

// Counts and positions as the extraction rows read them: truncated and clamped
// in double before any cast, so a huge count never wraps.
namespace orlith_functions::text {

inline constexpr double MAX_COUNT = 1'000'000'000;

// trunc(x) for x >= 0, at most MAX_COUNT.
inline std::size_t clamped_count(double x) noexcept {
    return orlith_core::num::saturating_cast<std::size_t>(std::trunc(std::fmin(x, MAX_COUNT)));
}

// Moves `pos` past up to n characters of text; the number actually passed.
inline std::size_t advance(std::string_view text, std::size_t& pos, std::size_t n) noexcept {
    std::size_t passed = 0;
    while (passed < n && pos < text.size()) {
        // ASCII needs no call to the decoder.
        if (static_cast<unsigned char>(text[pos]) < 0x80)
            ++pos;
        else
            orlith_core::utf8::decode(text, pos);
        ++passed;
    }
    return passed;
}

}  // namespace orlith_functions::text
