#pragma once

#include <string>
#include <string_view>

#include "orlith_core/lower_cursor.h"
#include "orlith_core/utf8.h"

namespace orlith_engine::cf {

// The full Unicode lower-case form of a text, as UTF-8.
inline std::string lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    orlith_core::LowerCursor cursor(text, 0);
    while (!cursor.done()) orlith_core::utf8::encode(cursor.next(), out);
    return out;
}

}  // namespace orlith_engine::cf
