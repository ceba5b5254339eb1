#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace orlith_xlsx::xml {

// "_x" + four hexadecimal digits + "_"
inline constexpr std::size_t ESCAPE_LENGTH = 7;

// The code of the escape "_xHHHH_" starting at text[i], or none.
inline std::optional<char32_t> escape_at(std::string_view text, std::size_t i) noexcept {
    if (text.size() - i < ESCAPE_LENGTH || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') {
        return std::nullopt;
    }
    char32_t code = 0;
    for (std::size_t k = 2; k < 6; ++k) {
        const char c = text[i + k];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = unsigned(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = unsigned(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = unsigned(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        code = code << 4 | digit;
    }
    return code;
}

}  // namespace orlith_xlsx::xml
