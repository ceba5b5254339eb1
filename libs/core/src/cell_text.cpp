/*
 * Holds cell text to a maximum number of characters, cutting strings or text values in place and
 * reporting whether anything was cut.
 */
#include "orlith_core/cell_text.h"

#include "orlith_core/utf8.h"

namespace orlith_core::cell_text {

bool too_long(std::string_view text) noexcept {
    // Characters never outnumber bytes, so short texts need no count.
    return text.size() > MAX_CHARS && utf8::count_chars(text) > MAX_CHARS;
}

bool cut(std::string& text) {
    if (!too_long(text)) return false;
    // The prefix is measured in bytes but ends between characters, so no UTF-8 sequence is split.
    text.resize(utf8::first_chars(text, MAX_CHARS).size());
    text.shrink_to_fit();
    return true;
}

bool cut(value::Value& value) {
    if (!value.is_text() || !too_long(value.as_text().view())) return false;
    value = value::Value::from(utf8::first_chars(value.as_text().view(), MAX_CHARS));
    return true;
}

std::string cut_warning(std::uint64_t cells) {
    // The limit is spelled out here and must follow MAX_CHARS.
    return std::to_string(cells) + (cells == 1 ? " cell holds" : " cells hold") +
           " more than 32,767 characters; the text was cut to the first 32,767.";
}

}  // namespace orlith_core::cell_text
