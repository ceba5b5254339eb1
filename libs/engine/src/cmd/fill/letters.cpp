/*
 * Answers letter and number questions about single code points and uppercases whole texts through
 * ICU.
 */
#include "letters.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <limits>

namespace orlith_engine::fill::letters {

bool is_lower(char32_t c) noexcept { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }

bool is_upper(char32_t c) noexcept { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }

bool is_alphabetic(char32_t c) noexcept { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

bool is_alphanumeric(char32_t c) noexcept {
    // The numeric type covers more than decimal digits, so "½" counts as part of a word.
    return is_alphabetic(c) || u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::string to_upper(std::string_view text) {
    // ICU counts in 32 bits; no list entry comes near that.
    if (text.size() > std::numeric_limits<std::int32_t>::max()) return std::string(text);
    std::string out;
    // The root locale keeps the result independent of the user's language: "i" becomes "I" even on
    // a Turkish system.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace orlith_engine::fill::letters
