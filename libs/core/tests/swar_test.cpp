/*
 * Compares the eight-bytes-at-once flag functions with a plain loop over the same bytes. Each byte
 * value is put at each of the eight positions among awkward neighbours, the word is loaded once,
 * and its flags must equal those of flags_of bit for bit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "orlith_core/swar.h"

using namespace orlith_core;

namespace {

// The flags a byte-by-byte test gives.
template <typename Test>
std::uint64_t flags_of(const std::string& bytes, Test test) {
    // Byte i owns bit 8 * i + 7, the first byte being the lowest: a match at byte 2 alone gives
    // 0x800000.
    std::uint64_t flags = 0;
    for (std::size_t i = 0; i < 8; ++i)
        if (test(static_cast<unsigned char>(bytes[i]))) flags |= std::uint64_t{0x80} << (8 * i);
    return flags;
}

}  // namespace

// Each byte value beside neighbours that would carry or borrow into it (0x00,
// the tested byte itself, 0x7F, 0x80, 0xFF): every flag must be that byte's own.
TEST(Swar, FlagsEveryByteAsItsOwnTestDoes) {
    const unsigned char neighbours[] = {0x00, 0x01, 0x1F, 0x20, 0x7F, 0x80, 0xFF};
    const unsigned char limits[] = {1, 0x20, 0x21, 0x80};
    for (int b = 0; b < 256; ++b) {
        for (const unsigned char other : neighbours) {
            for (std::size_t at = 0; at < 8; ++at) {
                std::string bytes(8, static_cast<char>(other));
                bytes[at] = static_cast<char>(b);
                // The next byte differs in the lowest bit only, so 0x20 is followed by 0x21: a
                // borrow out of the matching byte would flag it wrongly.
                if (at + 1 < 8) bytes[at + 1] = static_cast<char>(b ^ 1);
                const std::uint64_t word = swar::load(bytes.data());
                for (const unsigned char limit : limits)
                    ASSERT_EQ(swar::below(word, limit), flags_of(bytes, [&](unsigned char c) { return c < limit; }))
                        << "byte " << b << " at " << at << " below " << int(limit);
                const auto same = static_cast<unsigned char>(b);
                ASSERT_EQ(swar::equal(word, same), flags_of(bytes, [&](unsigned char c) { return c == same; }))
                    << "byte " << b << " at " << at;
                ASSERT_EQ(swar::non_ascii(word), flags_of(bytes, [](unsigned char c) { return c >= 0x80; }));
                // The byte is present at least at `at`, so find never gives npos; where the
                // neighbours equal it, both sides give 0.
                ASSERT_EQ(swar::first(swar::equal(word, same)), bytes.find(static_cast<char>(b)));
            }
        }
    }
}
