/*
 * Decides whether a text may serve as a defined name. The cheap tests on length and first
 * character come first, then texts that read as a cell reference in A1 or R1C1 style are refused,
 * and last each character is checked. Letters and numbers are judged by Unicode properties, while
 * the reference tests look at ASCII only where they match digits and the letters R and C.
 */
#include <cstddef>
#include <string_view>

#include <unicode/uchar.h>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/formulas.h"

namespace orlith_engine::cmd::formulas {
namespace {

// Counted in UTF-8 bytes, not characters, so a name with accented letters reaches the limit
// sooner: "é" takes two.
constexpr std::size_t MAX_NAME_BYTES = 255;

// Uses the Unicode alphabetic property, so letters of any script are accepted.
bool is_letter(char32_t cp) { return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC) != 0; }

// Covers the whole Unicode number category: decimal digits of any script, letter numbers such as
// Roman numeral signs, and others such as ½.
bool is_number(char32_t cp) { return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_N_MASK) != 0; }

// ASCII only, unlike is_number, because it serves the R1C1 test and not the general character
// check.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of ASCII digits, possibly empty.
std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// R, C, R‹digits›, C‹digits› and R‹digits›C‹digits›, any run empty, ASCII case ignored:
// texts that read as R1C1 references.
bool is_r1c1_form(std::string_view text) {
    std::size_t at = 0;
    // Moves on only when the wanted letter is there, so a failed test leaves the position free for
    // the next one.
    const auto letter = [&](char want) {
        if (at < text.size() && orlith_core::utf8::ascii_upper(text[at]) == want) {
            ++at;
            return true;
        }
        return false;
    };
    // For R2C3 this takes R, 2, C and 3 and reaches the end, so it is a reference. Rate fails
    // after its R, since the next letter is not C, and stays usable as a name.
    if (letter('R')) {
        at = skip_digits(text, at);
        if (at == text.size()) return true;
        if (!letter('C')) return false;
    } else if (!letter('C')) {
        return false;
    }
    return skip_digits(text, at) == text.size();
}

bool is_whole_a1_cell(std::string_view text) {
    const auto prefix = orlith_core::addr::parse_a1_prefix(text);
    // A remainder means the text only begins like a cell, as in AB12_x, and that does not rule it
    // out.
    return prefix && prefix->rest.empty();
}

}  // namespace

bool valid_name(std::string_view text) {
    if (text.empty() || text.size() > MAX_NAME_BYTES) return false;
    std::size_t at = 0;
    // Decoding moves the position past the first character, which may be several bytes long. The
    // emptiness test above guarantees there is something to decode.
    const char32_t first = orlith_core::utf8::decode(text, at);
    // Digits, the full stop and the question mark are accepted later in a name but not at its
    // start.
    if (!is_letter(first) && first != U'_' && first != U'\\') return false;
    if (is_whole_a1_cell(text) || is_r1c1_form(text)) return false;
    // Starts again from the beginning, which is harmless because each allowed first character is
    // also allowed here. Tax.2024 passes, while a space or a hyphen anywhere is refused.
    for (at = 0; at < text.size();) {
        const char32_t cp = orlith_core::utf8::decode(text, at);
        if (!is_letter(cp) && !is_number(cp) && cp != U'.' && cp != U'?' && cp != U'\\' && cp != U'_') return false;
    }
    return true;
}

}  // namespace orlith_engine::cmd::formulas
