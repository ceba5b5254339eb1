/*
 * Counts characters, splits text into lines and filters input for a text field, working on UTF-8
 * bytes.
 */
#include "field_text.h"

#include <algorithm>
#include <limits>

#include "orlith_core/utf8.h"

namespace orlith_ui::widgets::detail {

std::uint32_t char_count(std::string_view text) noexcept {
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(orlith_core::utf8::count_chars(text), std::numeric_limits<std::uint32_t>::max()));
}

// A feed at the end opens an empty last line: "a\nb\n" gives [0,1), [2,3) and [4,4).
void line_spans(std::string_view text, std::vector<LineSpan>& lines) {
    lines.clear();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.push_back({start, end});
    lines.push_back({start, text.size()});
}

std::string typeable(std::string_view text, bool line_feeds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (c == '\r' || c == '\n') {
            // The pair counts as one break; decode has already moved pos past the carriage return.
            if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
            out += line_feeds ? '\n' : ' ';
        } else if (c == '\t' || (c >= 32 && c != 127 && !(c >= 128 && c < 160))) {
            // The source bytes are copied as they stand, not encoded again.
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

}  // namespace orlith_ui::widgets::detail
