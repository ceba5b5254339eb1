#include "orlith_ui/clipboard_text.h"

namespace orlith_ui {

namespace {

std::string_view without_trailing_line_ends(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string with_unix_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

bool same_clipboard_text(std::string_view a, std::string_view b) {
    a = without_trailing_line_ends(a);
    b = without_trailing_line_ends(b);
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == '\r') ++i;
        while (j < b.size() && b[j] == '\r') ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}

}  // namespace orlith_ui
