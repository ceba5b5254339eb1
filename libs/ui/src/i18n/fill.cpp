#include "i18n/fill.h"

namespace orlith_ui::i18n {

std::string fill(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string filled(text);
    for (std::size_t at = filled.find(placeholder); at != std::string::npos;
         at = filled.find(placeholder, at + value.size()))
        filled.replace(at, placeholder.size(), value);
    return filled;
}

}  // namespace orlith_ui::i18n
