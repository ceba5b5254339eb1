#pragma once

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

[[gnu::always_inline]] inline TagByte tag_byte(char c) noexcept { return TAG_BYTES[static_cast<unsigned char>(c)]; }

struct TagEnd {
    std::size_t name_end;  // the first white space, quote or ">" after the "<"
    std::size_t close;     // the first ">" outside quotes, or t.size() when there is none
};

// The tag whose "<" is at p: the name runs to the first white space, quote or ">";
// the tag ends at the first ">" outside quotes.
[[gnu::always_inline]] inline TagEnd find_tag_end(std::string_view t, std::size_t p) noexcept {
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
    return {name_end, i};
}

}  // namespace orlith_xlsx::xml::tag_scan
