/*
 * Feeds hand-made PNG and JPEG bytes to image_type and compares the MIME type and extension it
 * reports, with "-" for a refusal. The PNG cases probe the header and the size limits; the JPEG
 * cases probe the walk from marker to marker that has to find a frame header before it can measure
 * the picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/richdata/image_type.h"
#include "picture_bytes.h"

using namespace orlith_xlsx;
using orlith_xlsx::testing::Bytes;
using orlith_xlsx::testing::png_header;

namespace {

// A JPEG from SOI through the given segments: each is a marker byte and its payload,
// written with the length that counts itself; a payload of "raw" bytes is put as is.
struct Segment {
    // Ignored for raw segments, whose payload brings its own marker bytes.
    std::uint8_t marker;
    Bytes payload;
    bool raw = false;
};

Bytes jpeg(std::initializer_list<Segment> segments) {
    Bytes out = {0xFF, 0xD8};
    for (const Segment& s : segments) {
        if (s.raw) {
            out.insert(out.end(), s.payload.begin(), s.payload.end());
            continue;
        }
        out.push_back(0xFF);
        out.push_back(s.marker);
        // The two length bytes count themselves, so the 14 bytes of APP0 give 16, written high
        // byte first as 00 10.
        const std::size_t length = s.payload.size() + 2;
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), s.payload.begin(), s.payload.end());
    }
    return out;
}

// The payload of a baseline frame header: precision, height, width, one component.
Bytes frame(std::uint16_t width, std::uint16_t height) {
    // Height comes before width, each high byte first: 640 x 480 is stored as 01 E0 02 80.
    return {8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8), std::uint8_t(width), 1, 1,
            0x11, 0};
}

const Bytes APP0 = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};

std::string type_of(const Bytes& bytes) {
    const auto type = richdata::image_type(bytes);
    return type ? std::string(type->mime) + " " + std::string(type->extension) : "-";
}

}  // namespace

TEST(CellPictureType, PngHeaderAndBounds) {
    Bytes short_png = png_header(4, 4, 32);
    Bytes bad_chunk = png_header(4, 4);
    // Byte 12 follows the 8-byte signature and the 4-byte chunk length, so it is the first letter
    // of the chunk type, which is case-sensitive.
    bad_chunk[12] = 'i';  // ihdr
    // The limits are 8192 per side and 16,000,000 pixels: 8192 x 1954 is 16,007,168 and fails
    // although both sides fit. Two sides of 0xFFFFFFFF multiplied in 32 bits would give 1, which
    // would slip under the pixel limit.
    const struct {
        const char* name;
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {"a real PNG", orlith_xlsx::testing::png_file(3, 2), "image/png png"},
        {"8192 x 1953 is 15,998,976 pixels", png_header(8192, 1953), "image/png png"},
        {"8192 x 1954 is over 16 million", png_header(8192, 1954), "-"},
        {"8193 x 1 is too wide", png_header(8193, 1), "-"},
        {"1 x 8193 is too tall", png_header(1, 8193), "-"},
        {"zero width", png_header(0, 5), "-"},
        {"sizes near 2^32 do not wrap", png_header(0xFFFFFFFF, 0xFFFFFFFF), "-"},
        {"32 bytes is not longer than 32", short_png, "-"},
        {"a chunk other than IHDR first", bad_chunk, "-"},
        {"a 300-byte GIF", [] {
             Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
             gif.resize(300, 0);
             return gif;
         }(), "-"},
        {"a BMP", Bytes{'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "-"},
        {"empty", Bytes{}, "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(type_of(c.bytes), c.expected) << c.name;
}

TEST(CellPictureType, JpegMarkerWalk) {
    // Segments are skipped by their length until a frame is found. C4 is numbered among the frame
    // markers but holds tables; taken for a frame, its zero bytes would give a zero size. FF FF D0
    // is a fill byte and a restart marker, which has no length. A length of 1 cannot cover its own
    // two bytes, and 10 00 claims 4096 bytes where three follow.
    const struct {
        const char* name;
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {"a real JPEG", orlith_xlsx::testing::jpeg_file(5, 3), "image/jpeg jpeg"},
        {"APPn segments before the frame", jpeg({{0xE0, APP0}, {0xE1, Bytes(40, 7)}, {0xC0, frame(640, 480)}}),
         "image/jpeg jpeg"},
        // Measured at that frame: a wrong size there refuses the picture.
        {"APPn then a frame too wide", jpeg({{0xE0, APP0}, {0xC2, frame(8193, 1)}}), "-"},
        {"tables, restart and fill bytes before the frame",
         jpeg({{0xC4, Bytes(20, 0)}, {0, {0xFF, 0xFF, 0xD0}, true}, {0xDB, Bytes(65, 1)}, {0xC1, frame(8, 8)}}),
         "image/jpeg jpeg"},
        {"a frame header shorter than 8 is stepped over", jpeg({{0xC0, {8, 0, 1, 0}}, {0xC0, frame(8, 8)}}),
         "image/jpeg jpeg"},
        {"start of scan before any frame", jpeg({{0xE0, APP0}, {0xDA, Bytes(10, 0)}, {0xC0, frame(8, 8)}}), "-"},
        {"end of image before any frame", jpeg({{0, {0xFF, 0xD9}, true}, {0xC0, frame(8, 8)}}), "-"},
        {"a byte other than FF where a marker stands", jpeg({{0xE0, APP0}, {0, {0x00}, true}, {0xC0, frame(8, 8)}}),
         "-"},
        {"a length below 2", jpeg({{0, {0xFF, 0xE0, 0x00, 0x01}, true}, {0xC0, frame(8, 8)}}), "-"},
        {"a segment past the end", jpeg({{0, {0xFF, 0xE0, 0x10, 0x00, 1, 2, 3}, true}}), "-"},
        {"truncated inside the frame's length", jpeg({{0, {0xFF, 0xC0, 0x00}, true}}), "-"},
        {"only fill bytes after SOI", jpeg({{0, {0xFF, 0xFF}, true}}), "-"},
        {"SOI alone", jpeg({}), "-"},
        {"zero height", jpeg({{0xC0, frame(8, 0)}}), "-"},
    };
    // The case name is printed on failure, since the byte arrays alone would not tell the rows
    // apart.
    for (const auto& c : cases) EXPECT_EQ(type_of(c.bytes), c.expected) << c.name;
}
