/*
 * Checks Base64 encoding and decoding, and the reading of pixel sizes from the first bytes of PNG
 * and JPEG data. Both decoders answer with an optional, so tables pair an input with either its
 * result or nullopt for input that must be refused. The picture inputs are put together from small
 * byte pieces, which lets a case cut a header short or change the order of segments.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_engine/io/base64.h"
#include "orlith_pages/image/image_size.h"

namespace {

namespace io = orlith_engine::io;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, EncodesWithPadding) {
    EXPECT_EQ(io::base64_encode(bytes_of("abc")), "YWJj");
    EXPECT_EQ(io::base64_encode(Bytes{}), "");
    EXPECT_EQ(io::base64_encode(bytes_of("a")), "YQ==");
}

TEST(Base64Test, DecodesDataUrlsAndWrappedText) {
    std::string wrapped;
    const std::string long_text(120, 'z');
    const std::string encoded = io::base64_encode(bytes_of(long_text));
    // 120 bytes encode to 160 characters, cut here into lines of 76, 76 and 8. The last line also
    // ends in CRLF, so trailing line breaks are covered too.
    for (std::size_t at = 0; at < encoded.size(); at += 76) wrapped += encoded.substr(at, 76) + "\r\n";

    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"data:text/plain;base64,YWJj", "abc"},
        {"YWJj", "abc"},
        {"", ""},
        {"YQ", "a"},
        {"YWJjZ", "abc"},  // a lone final character adds nothing
        {wrapped, long_text},
        {"data:,YWJj", "abc"},
        {"DATA:x,YWJj", std::nullopt},
        {"data:text/plain;base64,YW,Jj", std::nullopt},
        {"YW-j", std::nullopt},
        {"YW_j", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto decoded = io::base64_decode(text);
        if (!expected) {
            EXPECT_FALSE(decoded) << text;
            continue;
        }
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *expected) << text;
    }
}

// Copies no more than `size` header bytes. The header is 24 bytes long, so png(23) lacks only the
// last byte of the height and must give no size.
Bytes png(std::size_t size) {
    Bytes b(size, 0);
    const std::uint8_t head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   1,   2,   0,    1,    0,    3};  // 258 × 65539
    std::copy(head, head + std::min(size, sizeof head), b.begin());
    return b;
}

// A JPEG start, `segments` in order, then padding of `tail` bytes.
Bytes jpeg(std::initializer_list<Bytes> segments, std::size_t tail) {
    Bytes b{0xFF, 0xD8};
    for (const auto& s : segments) b.insert(b.end(), s.begin(), s.end());
    b.insert(b.end(), tail, 0);
    return b;
}

// The two bytes after a marker give the segment length and count themselves: 6 here is 2 plus the
// four letters.
const Bytes APP0{0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
const Bytes APP1{0xFF, 0xE1, 0x00, 0x04, 'E', 'x'};
// Read as a frame, these bytes would give 32 × 16, so the case with DHT alone proves that the
// table is skipped.
const Bytes DHT{0xFF, 0xC4, 0x00, 0x07, 0, 0, 0x10, 0, 0x20};
// Height comes before width: 0x01E0 is 480 and 0x0280 is 640.
const Bytes SOF0{0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80};  // 640 × 480
const Bytes SOF2{0xFF, 0xC2, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x20};  // 32 × 16

TEST(ImageSizeTest, ReadsPngAndJpegHeaders) {
    using Size = std::optional<orlith_pages::image::ImageSize>;
    const std::vector<std::pair<Bytes, Size>> cases = {
        {png(23), std::nullopt},
        {png(24), orlith_pages::image::ImageSize{258, 65539}},
        {jpeg({APP0, APP1, SOF0}, 8), orlith_pages::image::ImageSize{640, 480}},
        {jpeg({DHT, SOF2}, 8), orlith_pages::image::ImageSize{32, 16}},
        {jpeg({APP0, {0xFF, 0xFF}, SOF0}, 8), orlith_pages::image::ImageSize{640, 480}},  // fill before the frame
        {jpeg({APP0, SOF0}, 0), std::nullopt},  // the frame's marker lies within the last nine bytes
        {jpeg({DHT}, 20), std::nullopt},
        {jpeg({{0xFF, 0xE0, 0xFF, 0xFF}}, 20), std::nullopt},  // a segment running past the end
        {Bytes{0xFF}, std::nullopt},
        {bytes_of("GIF89a"), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(orlith_pages::image::image_size(cases[i].first), cases[i].second) << i;
}

}  // namespace
