#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight bytes at a time in a plain 64-bit word, for scanners whose runs are
// longer than a byte loop likes (indentation, names, text between markup).
// A flag word has the high bit set in each byte that matched, and only there;
// no byte's test carries into another's, so flag words may be combined freely.
namespace orlith_core::swar {

constexpr std::uint64_t ONES = 0x0101010101010101ull;
constexpr std::uint64_t HIGHS = 0x8080808080808080ull;

constexpr std::uint64_t repeat(unsigned char byte) { return ONES * byte; }

// p[0] in the lowest byte on any machine.
inline std::uint64_t load(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// Bytes below `limit`, which is 1 to 0x80.
constexpr std::uint64_t below(std::uint64_t word, unsigned char limit) {
    return ~(((word & ~HIGHS) + repeat(static_cast<unsigned char>(0x80 - limit))) | word) & HIGHS;
}

constexpr std::uint64_t equal(std::uint64_t word, unsigned char byte) { return below(word ^ repeat(byte), 1); }

// Bytes of 0x80 and above: every byte of a multi-byte UTF-8 sequence.
constexpr std::uint64_t non_ascii(std::uint64_t word) { return word & HIGHS; }

// The index (0 to 7) of the lowest byte that is not zero (of a flag word: the
// first byte flagged); `word` must not be 0.
constexpr std::size_t first(std::uint64_t word) { return static_cast<std::size_t>(std::countr_zero(word)) / 8; }

}  // namespace orlith_core::swar
