/*
 * Decides whether a sheet name can stand bare in a reference and quotes it when it cannot. A name
 * stays bare if it is plain, or if it is a bracketed workbook followed by a plain sheet name.
 */
#include <unicode/uchar.h>

#include "orlith_core/utf8.h"
#include "orlith_functions/lookup_family.h"

namespace orlith_functions::lookup_family {
namespace {

bool is_ascii_digit(char32_t c) noexcept { return c >= '0' && c <= '9'; }

// A letter or digit in the Unicode sense, ".", or "_".
bool is_name_char(char32_t c) noexcept {
    if (c < 0x80)
        return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_';
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

// Also true for empty text, so callers check for emptiness themselves. The loop relies on decode
// moving pos forward.
bool all_name_chars(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size();)
        if (!is_name_char(orlith_core::utf8::decode(text, pos))) return false;
    return true;
}

// A leading digit forces quotes: Q1 stays bare, 2024 becomes '2024'.
bool is_plain(std::string_view name) noexcept {
    return !name.empty() && !is_ascii_digit(static_cast<unsigned char>(name.front())) && all_name_chars(name);
}

// "[Book]Sheet": a workbook part of name characters, then a plain sheet name.
bool is_book_qualified(std::string_view name) noexcept {
    if (name.empty() || name.front() != '[') return false;
    const std::size_t close = name.find(']');
    // Refuses a missing bracket, an empty workbook as in []Data, and an empty sheet as in [Book1].
    if (close == std::string_view::npos || close == 1 || close + 1 == name.size()) return false;
    return all_name_chars(name.substr(1, close - 1)) && is_plain(name.substr(close + 1));
}

}  // namespace

std::string quote_sheet(std::string_view name) {
    if (is_plain(name) || is_book_qualified(name)) return std::string(name);
    std::string out = "'";
    for (char ch : name) {
        // Quotes inside the name are doubled so that they do not end it early: Bob's becomes
        // 'Bob''s'.
        if (ch == '\'') out += '\'';
        out += ch;
    }
    out += '\'';
    return out;
}

}  // namespace orlith_functions::lookup_family
