#pragma once

#include <array>
#include <bit>
#include <cstring>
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

// Word-at-a-time byte tests, for little-endian words: a flag in each byte's top bit.
// Only the lowest flag is exact (a borrow may set flags above it), which is all a
// search for the first match needs.
inline constexpr std::uint64_t ONES = 0x0101010101010101ULL;
inline constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

[[gnu::always_inline]] inline std::uint64_t word_at(std::string_view t, std::size_t i) noexcept {
    std::uint64_t w = 0;
    std::memcpy(&w, t.data() + i, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// Bytes below `limit` (at most 0x80).
[[gnu::always_inline]] inline std::uint64_t bytes_below(std::uint64_t w, std::uint8_t limit) noexcept {
    return (w - ONES * limit) & ~w & HIGHS;
}

[[gnu::always_inline]] inline std::uint64_t bytes_equal(std::uint64_t w, char c) noexcept {
    return bytes_below(w ^ (ONES * static_cast<std::uint8_t>(c)), 1);
}

// The index of the byte of the lowest flag.
[[gnu::always_inline]] inline std::size_t first_byte(std::uint64_t flags) noexcept {
    return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

struct TagEnd {
    std::size_t name_end;  // the first white space, quote or ">" after the "<"
    std::size_t close;     // the first ">" outside quotes, or t.size() when there is none
};

// The tag whose "<" is at p: the name runs to the first white space, quote or ">";
// the tag ends at the first ">" outside quotes.
[[gnu::always_inline]] inline TagEnd find_tag_end(std::string_view t, std::size_t p) noexcept {
    const std::size_t n = t.size();
    std::size_t i = p + 1;
    // Eight bytes at a time to the first that may end the name; a byte loop for the rest.
    while (n - i >= 8) {
        const std::uint64_t w = word_at(t, i);
        const std::uint64_t hits = bytes_below(w, 0x28) | bytes_equal(w, '>');
        if (hits == 0) {
            i += 8;
            continue;
        }
        i += first_byte(hits);
        if (tag_byte(t[i]) != PLAIN) break;
        ++i;
    }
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
