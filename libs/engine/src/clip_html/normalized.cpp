#include "collapse.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/clip_html.h"

namespace orlith_engine::clip_html {

std::string collapse_white_space(std::string_view text, bool nbsp_is_space) {
    std::string out;
    out.reserve(text.size());
    bool gap = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if ((nbsp_is_space || c != U'\u00A0') && orlith_core::utf8::is_white_space(c)) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += ' ';
        gap = false;
        out.append(text.substr(start, pos - start));
    }
    return out;
}

std::string normalized(std::string_view text) { return collapse_white_space(text, true); }

}  // namespace orlith_engine::clip_html
