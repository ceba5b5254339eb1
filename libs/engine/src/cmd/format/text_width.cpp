/*
 * Estimates a text's width without measuring a font: rough per-character widths in ems are summed,
 * then scaled by size and weight and from points to pixels at 96 per inch.
 */
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/format.h"

namespace orlith_engine::cmd::format {
namespace {

// The width of one character in ems.
float char_ems(char32_t c) noexcept {
    switch (c) {
        case ' ': case '-': case 'I': case 'f': case 'r': case 't':
            return 0.38f;
        case '!': case '\'': case ',': case '.': case ':': case ';': case 'i': case 'j': case 'l': case '|':
            return 0.28f;
        case 'M': case 'W': case 'm': case 'w':
            return 0.85f;
        default:
            break;
    }
    if (c >= 'A' && c <= 'Z') return 0.65f;
    if (c >= '0' && c <= '9') return 0.56f;
    return c < 0x80 ? 0.52f : 1.0f;
}

}  // namespace

// "Mi" at size 12, not bold, sums to 0.85 + 0.28 = 1.13 ems and gives 12 * 1.13 * 96 / 72 = 18.08.
float approx_text_width(std::string_view text, bool bold, float size) noexcept {
    float ems = 0.0f;
    // `decode` moves `pos` past the character it reads, so the loop header has no step of its own.
    for (std::size_t pos = 0; pos < text.size();) ems += char_ems(orlith_core::utf8::decode(text, pos));
    return size * ems * (bold ? 1.07f : 1.0f) * 96.0f / 72.0f;
}

}  // namespace orlith_engine::cmd::format
