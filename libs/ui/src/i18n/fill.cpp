/*
 * Replaces placeholders in a text, resuming the search after each inserted value, so a value that
 * contains its own placeholder is not expanded again.
 */
#include "i18n/fill.h"

namespace orlith_ui::i18n {

std::string fill(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string filled(text);
    for (std::size_t at = filled.find(placeholder); at != std::string::npos;
         at = filled.find(placeholder, at + value.size()))
        filled.replace(at, placeholder.size(), value);
    return filled;
}

std::string fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string filled(text);
    // Later pairs also see the values put in by earlier ones.
    for (const auto& [placeholder, value] : values) filled = fill(filled, placeholder, value);
    return filled;
}

}  // namespace orlith_ui::i18n
