#include "orlith_ui/clean_error.h"

namespace orlith_ui {

std::string clean_error(std::string_view text) {
    auto at = text.find("`: ");
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(at + 3));
}

}  // namespace orlith_ui
