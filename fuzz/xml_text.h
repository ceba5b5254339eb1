#pragma once

#include <algorithm>
#include <string_view>

namespace orlith_fuzz {

// Whether the text holds a control character XML cannot carry. The writers drop them,
// and a formula that held one may read differently once they are gone, so such an input
// takes two saves, not one, to settle.
inline bool holds_control_characters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

}  // namespace orlith_fuzz
