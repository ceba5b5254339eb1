/*
 * Shortens text to a whole number of decoded characters, appending an ellipsis only when something
 * was left out, so exactly 100 fit unmarked.
 */
#include "excerpt.h"

#include "orlith_core/utf8.h"

namespace orlith_formula::detail {

std::string excerpt(std::string_view text) {
    constexpr int MAX_CHARS = 100;
    std::size_t end = 0;
    for (int n = 0; n < MAX_CHARS && end < text.size(); ++n) orlith_core::utf8::decode(text, end);
    if (end >= text.size()) return std::string(text);
    std::string out(text.substr(0, end));
    out += "…";
    return out;
}

}  // namespace orlith_formula::detail
