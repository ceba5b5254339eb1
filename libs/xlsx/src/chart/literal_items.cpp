#include "literal_items.h"

#include "orlith_core/utf8.h"

namespace orlith_xlsx::chart {
namespace {

bool is_separator(char c) noexcept { return c == ',' || c == ';'; }
bool is_ascii_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string_view literal_body(std::string_view text) noexcept {
    while (!text.empty() && (text.front() == '{' || text.front() == '}')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '{' || text.back() == '}')) text.remove_suffix(1);
    return text;
}

std::vector<LiteralItem> literal_items(std::string_view body) {
    std::vector<LiteralItem> items;
    std::string item;
    bool quoted = false;     // a quote has been seen in this item
    bool in_quotes = false;  // inside a quoted part now
    const auto finish = [&] {
        items.push_back({quoted ? std::move(item) : std::string(orlith_core::utf8::trim(item)), quoted});
        item.clear();
        quoted = false;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (in_quotes) {
            if (c != '"') {
                item += c;
            } else if (i + 1 < body.size() && body[i + 1] == '"') {
                item += '"';
                ++i;
            } else {
                in_quotes = false;
            }
        } else if (is_separator(c)) {
            finish();
        } else if (c == '"') {
            if (!quoted && orlith_core::utf8::trim(item).empty()) item.clear();
            quoted = true;
            in_quotes = true;
        } else if (!quoted || !is_ascii_space(c)) {
            item += c;
        }
    }
    finish();
    return items;
}

}  // namespace orlith_xlsx::chart
