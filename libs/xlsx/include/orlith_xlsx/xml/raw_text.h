#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orlith_xlsx::xml {

// The name after its last ":" (the whole name without one). Inline: readers
// ask it of every tag they meet.
inline std::string_view local_name(std::string_view raw) noexcept {
    const std::size_t colon = raw.rfind(':');
    return colon == std::string_view::npos ? raw : raw.substr(colon + 1);
}

// The offset of the first invalid UTF-8 sequence, or none.
std::optional<std::size_t> first_invalid_utf8(std::string_view s) noexcept;

// Appends the bytes with each maximal invalid UTF-8 subsequence replaced by one U+FFFD.
void append_lossy(std::string_view raw, std::string& out);

// Appends character data with line ends normalised (CR LF and a lone CR become LF).
// When the bytes are not UTF-8, appends nothing and gives the offset of the first
// invalid sequence in raw.
std::optional<std::size_t> append_text(std::string_view raw, std::string& out);

// The character a reference names, for the text between "&" and ";": the five
// predefined entities, "#" with decimal digits or "#x" with hexadecimal digits.
// None for any other name and for a number that is no Unicode scalar value or 0.
std::optional<char32_t> reference_char(std::string_view name) noexcept;

// Appends an attribute value decoded and normalised (tab, LF, CR and CR LF become one
// space; references replaced). When that fails (invalid UTF-8, a bare "&", a reference
// reference_char refuses), appends the raw value with invalid UTF-8 replaced instead
// and returns false.
bool append_attr_value(std::string_view raw, std::string& out);

}  // namespace orlith_xlsx::xml
