#pragma once

#include <cstddef>
#include <string_view>

#include "orlith_core/utf8.h"

namespace orlith_xlsx::csv {

// The code point at text[pos], advancing pos past it. Precondition: pos < text.size().
inline char32_t next_char(std::string_view text, std::size_t& pos) noexcept {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
        ++pos;
        return b;
    }
    return orlith_core::utf8::decode(text, pos);
}

}  // namespace orlith_xlsx::csv
