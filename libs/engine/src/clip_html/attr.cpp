#include "orlith_core/utf8.h"
#include "orlith_engine/clip_html.h"

namespace orlith_engine::clip_html {

namespace {

using orlith_core::utf8::decode;
using orlith_core::utf8::is_white_space;

bool white_space_at(std::string_view text, std::size_t pos, std::size_t& next) noexcept {
    next = pos;
    return is_white_space(decode(text, next));
}

std::size_t skip_white_space(std::string_view text, std::size_t pos) noexcept {
    std::size_t next = pos;
    while (pos < text.size() && white_space_at(text, pos, next)) pos = next;
    return pos;
}

// Up to the next whitespace, or one of `stops`, or the end.
std::size_t scan_to_stop(std::string_view text, std::size_t pos, std::string_view stops) noexcept {
    std::size_t next = pos;
    while (pos < text.size() && stops.find(text[pos]) == std::string_view::npos && !white_space_at(text, pos, next))
        pos = next;
    return pos;
}

}  // namespace

std::optional<std::string_view> attr(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = pos;
        std::size_t next = pos;
        while (pos < tag.size()) {
            if (tag[pos] == '/') {
                ++pos;
            } else if (white_space_at(tag, pos, next)) {
                pos = next;
            } else {
                break;
            }
        }
        if (pos >= tag.size()) return std::nullopt;

        const std::size_t name_end = scan_to_stop(tag, pos, "/=");
        const std::string_view found = tag.substr(pos, name_end - pos);
        pos = skip_white_space(tag, name_end);
        std::optional<std::string_view> value;
        if (pos < tag.size() && tag[pos] == '=') {
            pos = skip_white_space(tag, pos + 1);
            if (pos < tag.size() && (tag[pos] == '"' || tag[pos] == '\'')) {
                const std::size_t close = tag.find(tag[pos], pos + 1);
                const std::size_t end = close == std::string_view::npos ? tag.size() : close;
                value = tag.substr(pos + 1, end - pos - 1);
                pos = close == std::string_view::npos ? tag.size() : close + 1;
            } else {
                const std::size_t end = scan_to_stop(tag, pos, "");
                value = tag.substr(pos, end - pos);
                pos = end;
            }
        }
        if (orlith_core::utf8::eq_ignore_ascii_case(found, name)) return value;
        if (pos == start) ++pos;  // always advance
    }
}

}  // namespace orlith_engine::clip_html
