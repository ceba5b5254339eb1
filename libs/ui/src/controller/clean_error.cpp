#include "orlith_ui/clean_error.h"

namespace orlith_ui {

std::string clean_error(std::string_view text) {
    auto quote = text.find('`');
    if (quote == std::string_view::npos) return std::string(text);
    auto colon = text.find(": ", quote);
    if (colon == std::string_view::npos) return std::string(text);
    return std::string(text.substr(colon + 2));
}

}  // namespace orlith_ui
