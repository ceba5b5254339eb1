#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "orlith_core/utf8.h"
#include "orlith_pdf/faces.h"

namespace orlith_pdf::detail {

inline char32_t next_char(std::string_view text, std::size_t& pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    return byte < 0x80 ? char32_t(text[pos++]) : orlith_core::utf8::decode(text, pos);
}

// Calls visit(c, begin, end, glyph) for each character of the text, left to
// right, with its byte range. A word (a run between blanks) holding a character
// WinAnsi lacks prints wholly in embedded faces: its characters come with the
// glyph of the first face of the chain that has them. Every other character,
// blanks included, comes without one and prints in the standard font.
template <typename Visit>
void for_each_char(Font font, std::string_view text, const FaceTable& faces, Visit&& visit) {
    const bool ascii = std::none_of(text.begin(), text.end(), [](char b) { return (b & 0x80) != 0; });
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == ' ') {
            visit(U' ', pos, pos + 1, std::optional<FaceGlyph>());
            ++pos;
            continue;
        }
        const std::size_t word_end = std::min(text.size(), text.find(' ', pos));
        bool embedded = false;
        if (!ascii) {
            for (std::size_t at = pos; at < word_end && !embedded;) embedded = needs_embedding(next_char(text, at));
        }
        while (pos < word_end) {
            const std::size_t begin = pos;
            const char32_t c = next_char(text, pos);
            visit(c, begin, pos, embedded ? faces.find(font, c) : std::optional<FaceGlyph>());
        }
    }
}

}  // namespace orlith_pdf::detail
