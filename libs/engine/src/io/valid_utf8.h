/*
 * Checks text in one pass, sequence by sequence: the lead byte sets the length and the bounds of
 * the second byte, and later bytes must lie in 80 to BF. Empty text is valid.
 */
#pragma once

#include <cstddef>
#include <string_view>

namespace orlith_engine::io {

// Well-formed UTF-8: no stray continuation, overlong form, surrogate or code past U+10FFFF.
inline bool is_valid_utf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
        // C0 and C1 could only begin overlong forms, so they fail below, as do stray continuation
        // bytes and F5 upward. ED A0 80, a surrogate, fails because A0 is above 9F.
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b == 0xE0) len = 3, lo = 0xA0;
        else if (b == 0xED) len = 3, hi = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF) len = 3;
        else if (b == 0xF0) len = 4, lo = 0x90;
        else if (b == 0xF4) len = 4, hi = 0x8F;
        else if (b >= 0xF1 && b <= 0xF3) len = 4;
        else return false;
        // Must come before the loop, which reads up to len - 1 bytes past the lead byte.
        if (text.size() - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += len;
    }
    return true;
}

}  // namespace orlith_engine::io
