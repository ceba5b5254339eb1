/*
 * Checks that DEFLATE streams compressed one by one can be set end to end and read as a single
 * stream, and that deflate_parts gives data and checksums that match its input. content() makes
 * repeatable input, deflated() compresses it with libdeflate, and inflated() decodes the result
 * with zlib. Each piece but the last has to go through continue_after first, because a decoder
 * stops at the first block marked final.
 */
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "../src/package/deflate_join.h"
#include "../src/package/deflate_parts.h"

using namespace orlith_xlsx::package;

namespace {

// zlib's raw inflate, a decoder other than the one the writer pairs with.
std::string inflated(const std::vector<std::uint8_t>& stream, std::size_t size) {
    // Zeroed fields make zlib use its own allocator and start with no input.
    z_stream z{};
    // Negative window bits select raw DEFLATE without a zlib header, here with the full 32 KiB
    // window.
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    // The spare byte lets a stream that decodes to one byte too many show up as a longer string,
    // and gives empty content a buffer to write to.
    std::string out(size + 1, '\0');
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes left after the stream's end";
    out.resize(out.size() - z.avail_out);
    inflateEnd(&z);
    return out;
}

std::vector<std::uint8_t> deflated(std::string_view raw, int level) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    // The bound covers the worst case for this size, so compression cannot fail for lack of room.
    std::vector<std::uint8_t> out(libdeflate_deflate_compress_bound(c, raw.size()));
    out.resize(libdeflate_deflate_compress(c, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

enum class Kind { Cells, Random, Zeros, Mixed };

// The same seed gives the same bytes on each run. The loop may overshoot, as whole cells or runs
// are added, and the final resize cuts to the exact size, even in the middle of a tag.
std::string content(Kind kind, std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string t;
    t.reserve(size + 64);
    while (t.size() < size) {
        switch (kind) {
            case Kind::Cells:
                t += "<c r=\"B" + std::to_string(rng() % 5000) + "\"><v>" + std::to_string(rng() % 100000) + "</v></c>";
                break;
            case Kind::Random: t += char(rng()); break;
            case Kind::Zeros: t += '\0'; break;
            case Kind::Mixed:
                t += rng() % 2 ? std::string(rng() % 3000, 'x') : std::string(rng() % 700, char(rng()));
                break;
        }
    }
    t.resize(size);
    return t;
}

}  // namespace

TEST(DeflateJoin, StreamsOfEveryBlockKindFollowOneAnother) {
    // Level 0 writes stored blocks, small inputs fixed codes, the rest dynamic ones.
    const std::vector<std::pair<std::string, int>> pieces = {
        {content(Kind::Random, 70'000, 1), 0}, {"a", 6},   {content(Kind::Cells, 90'000, 2), 6},
        {content(Kind::Zeros, 40'000, 3), 1},  {"", 6},    {content(Kind::Mixed, 200'000, 4), 6},
        {"short text, fixed codes", 6},        {content(Kind::Cells, 3, 5), 9},
    };
    std::vector<std::uint8_t> stream;
    std::string whole;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto piece = deflated(pieces[i].first, pieces[i].second);
        if (i + 1 < pieces.size()) {
            ASSERT_TRUE(continue_after(piece)) << "piece " << i;
        }
        // Pieces are joined at whole bytes, so a continued piece has to end on a byte boundary.
        stream.insert(stream.end(), piece.begin(), piece.end());
        whole += pieces[i].first;
    }
    EXPECT_EQ(inflated(stream, whole.size()), whole);
}

TEST(DeflateJoin, AStreamThatCannotBeWalkedIsLeftAlone) {
    const auto sound = deflated(content(Kind::Cells, 10'000, 6), 6);
    // 0x07 sets the final bit and the reserved type 3. In the stored blocks 05 00 is a length of 5
    // and FA FF its complement, so five bytes should follow, but none or one does.
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {0x07},                                                  // block type 3
        {0x01, 0x05, 0x00, 0xFA, 0xFF},                          // a stored length without its complement
        {0x01, 0x05, 0x00, 0xFA, 0xFF, 'a'},                     // a stored block cut short
        std::vector<std::uint8_t>(sound.begin(), sound.end() - 3),  // cut inside its codes
        [&] { auto s = sound; s.push_back(0); return s; }(),     // a byte after its end
    };
    for (std::size_t i = 0; i < broken.size(); ++i) {
        // continue_after edits its argument, so it gets a copy; the comparison shows that a
        // refusal leaves no half-made change.
        auto stream = broken[i];
        EXPECT_FALSE(continue_after(stream)) << "case " << i;
        EXPECT_EQ(stream, broken[i]) << "case " << i;
    }
}

TEST(DeflateJoin, LargePartsDeflateInPiecesThatReadBackWhole) {
    constexpr std::size_t PIECE = 128 * 1024;
    // The sizes lie on, just above and just below multiples of PIECE, where a wrong cut would lose
    // or repeat bytes, along with a tiny part and an empty one.
    const std::vector<std::string> raws = {
        content(Kind::Cells, 2 * PIECE, 7),       content(Kind::Cells, 2 * PIECE + 1, 8),
        content(Kind::Random, 3 * PIECE + 77, 9), content(Kind::Zeros, 5 * PIECE, 10),
        content(Kind::Mixed, 4 * PIECE - 1, 11),  "<small/>",
        "",
    };
    std::deque<DeflatedPart> parts;
    for (const std::string& raw : raws) parts.push_back(DeflatedPart{raw, {}, 0});
    ASSERT_TRUE(deflate_parts(parts, 6));
    for (std::size_t i = 0; i < raws.size(); ++i) {
        EXPECT_EQ(inflated(parts[i].data, raws[i].size()), raws[i]) << "part " << i;
        // Raw DEFLATE carries no checksum, so inflating would not notice a wrong CRC; it is
        // computed afresh over the uncompressed bytes.
        EXPECT_EQ(parts[i].crc, crc32(0, reinterpret_cast<const Bytef*>(raws[i].data()), uInt(raws[i].size())));
    }
}
