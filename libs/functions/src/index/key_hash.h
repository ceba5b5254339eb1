#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "orlith_core/compare.h"
#include "orlith_core/lower_cursor.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/wildcard.h"

// Hashes of values by the equalities of lookups and criteria: equal values hash
// alike; unequal values rarely do, and the indexes check that they never met.
namespace orlith_functions::key_hash {

// A bijection of 64-bit words that spreads every input bit over the output.
constexpr std::uint64_t mix(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Numbers equal to 15 significant digits have one representative, and −0 is 0.
// Whole numbers below 10^15 are their own (round15 leaves them).
inline double normal_number(double x) noexcept {
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) return x + 0.0;
    return orlith_core::value::round15(x) + 0.0;
}

inline std::uint64_t number(double x) noexcept { return mix(std::bit_cast<std::uint64_t>(normal_number(x))); }

inline std::uint64_t boolean(bool b) noexcept { return mix(0x5bd1e9955bd1e995ULL + (b ? 1 : 0)); }

constexpr std::uint64_t TEXT_SEED = 0xcbf29ce484222325ULL;
constexpr std::uint64_t TEXT_STEP = 0x100000001b3ULL;

// By the code points of the full lower-case mapping, as lookups compare texts.
inline std::uint64_t lookup_text(std::string_view text) noexcept {
    std::uint64_t h = TEXT_SEED;
    for (orlith_core::LowerCursor c(text, 0); !c.done();) h = (h ^ c.next()) * TEXT_STEP;
    return mix(h);
}

// By the one-character lower-casing of patterns, as a criterion without wildcards compares.
inline std::uint64_t criteria_text(std::string_view text) noexcept {
    std::uint64_t h = TEXT_SEED;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        const char32_t c = byte < 0x80 ? (++pos, static_cast<char32_t>(byte))
                                       : orlith_core::utf8::decode(text, pos);
        h = (h ^ criteria::lower_char(c)) * TEXT_STEP;
    }
    return mix(h);
}

}  // namespace orlith_functions::key_hash
