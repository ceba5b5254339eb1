/*
 * Collects clipboard HTML up to the size CAP; the other methods add their text through append,
 * which enforces the limit.
 */
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/io/html.h"

namespace orlith_engine::io {

bool ClipboardHtml::append(std::string_view piece) {
    const auto length = orlith_core::num::checked_add(text_.size(), piece.size());
    // A piece goes in whole or not at all.
    if (!length || *length > CAP) return false;
    text_.append(piece);
    return true;
}

bool ClipboardHtml::append_char(char32_t c) {
    std::string bytes;
    orlith_core::utf8::encode(c, bytes);
    return append(bytes);
}

// "<td>{}</td>" with "x" gives "<td>x</td>". Placeholders beyond the last value stay empty, and on
// failure the parts already added remain.
bool ClipboardHtml::append_filled(std::string_view templ, std::span<const std::string_view> values) {
    std::size_t next = 0;
    for (std::size_t at = templ.find("{}"); at != std::string_view::npos; at = templ.find("{}")) {
        if (!append(templ.substr(0, at))) return false;
        if (next < values.size() && !append(values[next++])) return false;
        templ.remove_prefix(at + 2);
    }
    return append(templ);
}

}  // namespace orlith_engine::io
