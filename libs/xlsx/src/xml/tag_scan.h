#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Finding where a start tag ends, shared by the tokenizer and the scanners that
// read past tags without its events.
namespace orlith_xlsx::xml::tag_scan {

// What a byte means inside a tag; one table look-up per byte instead of a
// comparison per meaning.
enum TagByte : std::uint8_t { PLAIN, SPACE, QUOTE, CLOSE };

inline constexpr std::array<TagByte, 256> TAG_BYTES = [] {
    std::array<TagByte, 256> table{};
    for (const char c : {' ', '\t', '\n', '\r'}) table[static_cast<unsigned char>(c)] = SPACE;
    table['"'] = QUOTE;
    table['\''] = QUOTE;
    table['>'] = CLOSE;
    return table;
}();

inline TagByte tag_byte(char c) noexcept { return TAG_BYTES[static_cast<unsigned char>(c)]; }

struct TagEnd {
    std::size_t name_end;  // the first white space, quote or ">" after the "<"
    std::size_t close;     // the first ">" outside quotes, or t.size() when there is none
};

// The tag whose "<" is at p: the name runs to the first white space, quote or ">";
// the tag ends at the first ">" outside quotes.
inline TagEnd find_tag_end(std::string_view t, std::size_t p) noexcept {
    const std::size_t n = t.size();
    std::size_t i = p + 1;
    while (i < n && tag_byte(t[i]) == PLAIN) ++i;
    const std::size_t name_end = i;
    while (i < n) {
        const TagByte kind = tag_byte(t[i]);
        if (kind == CLOSE) break;
        if (kind == QUOTE) {
            const char quote = t[i++];
            while (i < n && t[i] != quote) ++i;
            if (i == n) break;
        }
        ++i;
    }
    return {name_end, i < n ? i : n};
}

struct Tag {
    std::string_view name;  // with its prefix
    std::string_view body;  // the raw attribute list
    bool empty = false;     // ends with "/>"
};

// The parts of the tag from "<" at p to its ">" at end.close (< t.size()).
inline Tag split_tag(std::string_view t, std::size_t p, TagEnd end) noexcept {
    std::string_view content = t.substr(p + 1, end.close - p - 1);
    const bool empty = !content.empty() && content.back() == '/';
    if (empty) content.remove_suffix(1);
    std::size_t len = std::min(end.name_end - p - 1, content.size());
    // Only white space ends a name: one that runs into a quote is measured again.
    if (end.name_end < end.close && tag_byte(t[end.name_end]) == QUOTE) {
        len = 0;
        while (len < content.size() && tag_byte(content[len]) != SPACE) ++len;
    }
    return {content.substr(0, len), content.substr(len), empty};
}

}  // namespace orlith_xlsx::xml::tag_scan
