#include "orlith_core/case_map.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "orlith_core/utf8.h"

namespace orlith_core::case_map {

std::string lower(std::string_view text) {
    // The root locale maps ASCII as ASCII; most texts need no trip through UTF-16.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8::ascii_lowercase(text);
    // ICU counts in 32 bits; no text a user types comes near that.
    if (text.size() > std::numeric_limits<std::int32_t>::max()) return std::string(text);
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace orlith_core::case_map
