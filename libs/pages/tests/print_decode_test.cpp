// Pictures decoded for print: good files, files cut short, headers that lie,
// and the header walker of pictures placed in cells.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_pages/cell_picture.h"
#include "orlith_pages/image/decode_image.h"
#include "picture_files.h"

namespace {

using orlith_pages::image::decode_image;
using orlith_pages::image::ImageSize;
using orlith_pages::image::Limits;
using orlith_testing::jpeg_file;
using orlith_testing::png_file;
using Bytes = std::vector<std::uint8_t>;

// Longest side, pixel count and bytes of memory, in that order. A side of 8193 is the first to be
// refused.
const Limits ROOMY{8192, 16'000'000, std::size_t{64} << 20};

// A PNG whose header states another width; its chunk check no longer matches either.
Bytes png_claiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = png_file(2, 2);
    for (int i = 0; i < 4; ++i) {
        // A PNG keeps its width at byte 16 and its height at byte 20, highest byte first, so 8193
        // is written as 00 00 20 01.
        b[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        b[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return b;
}

TEST(PrintDecode, GoodFilesGiveTheirPixels) {
    const auto png = decode_image(png_file(3, 2, 0x11223380), ROOMY);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3u);
    EXPECT_EQ(png->height, 2u);
    // The colour is given as red, green, blue, alpha. The half-transparent alpha must leave the
    // other three bytes unscaled.
    EXPECT_EQ(png->pixels, Bytes({0x11, 0x22, 0x33, 0x80, 0x11, 0x22, 0x33, 0x80, 0x11, 0x22, 0x33, 0x80,
                                  0x11, 0x22, 0x33, 0x80, 0x11, 0x22, 0x33, 0x80, 0x11, 0x22, 0x33, 0x80}));
    // Neither side is a multiple of the 8-pixel JPEG block, so the padding in the last blocks must
    // not reach the result.
    const auto jpeg = decode_image(jpeg_file(17, 9), ROOMY);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 17u);
    EXPECT_EQ(jpeg->height, 9u);
    EXPECT_EQ(jpeg->pixels.size(), 17u * 9 * 4);
    // JPEG is lossy, so the grey is only close to 0x80. It has no alpha either, so each pixel is
    // expected to be opaque.
    EXPECT_NEAR(jpeg->pixels[0], 0x80, 2);
    EXPECT_EQ(jpeg->pixels[3], 255);
}

TEST(PrintDecode, BadOrOversizedFilesGiveNothing) {
    const Bytes jpeg = jpeg_file(64, 64);
    const Bytes png = png_file(64, 64);
    struct Case {
        const char* name;
        Bytes bytes;
        Limits limits;
    };
    // The limit cases miss by exactly one: a side of 64 against 63, 64 × 64 = 4096 pixels against
    // 4095, and 4096 × 4 = 16,384 bytes against 16,383.
    const std::vector<Case> cases = {
        {"empty", {}, ROOMY},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, ROOMY},
        {"jpeg cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), ROOMY},
        {"jpeg cut in its header", Bytes(jpeg.begin(), jpeg.begin() + 30), ROOMY},
        {"png cut in half", Bytes(png.begin(), png.begin() + png.size() / 2), ROOMY},
        {"png header claims more", png_claiming(8193, 1), ROOMY},
        {"png side over the limit", png, Limits{63, 16'000'000, 1 << 20}},
        {"png pixels over the limit", png, Limits{8192, 4095, 1 << 20}},
        {"jpeg over the memory", jpeg, Limits{8192, 16'000'000, 64 * 64 * 4 - 1}},
        {"png over the memory", png, Limits{8192, 16'000'000, 64 * 64 * 4 - 1}},
    };
    for (const Case& c : cases) EXPECT_FALSE(decode_image(c.bytes, c.limits)) << c.name;
}

TEST(PrintDecode, JpegDecodesSmallerOnlyWhileThatCoversWhatIsNeeded) {
    using orlith_pages::image::Least;
    struct Case {
        std::optional<Least> least;
        std::uint32_t side;
    };
    // The side halves from 100 to 50, 25 and 13, rounding up, and the smallest that covers both
    // needed sides wins. {20, 26} gives 50 because 25 falls one short of 26, and {0, 0} still
    // gives 13.
    const Case cases[] = {
        {std::nullopt, 100}, {Least{100, 1}, 100}, {Least{40, 20}, 50}, {Least{20, 26}, 50}, {Least{25, 25}, 25}, {Least{13, 13}, 13},
        {Least{0, 0}, 13},
    };
    const Bytes jpeg = jpeg_file(100, 100);
    for (const Case& c : cases) {
        const auto image = decode_image(jpeg, ROOMY, c.least);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.side);
        EXPECT_EQ(image->height, c.side);
    }
    // A PNG ignores the smaller need and keeps its full size.
    EXPECT_EQ(decode_image(png_file(100, 100), ROOMY, Least{10, 10})->width, 100u);
}

TEST(PrintDecode, ResizeGivesTheExactSize) {
    const auto image = decode_image(png_file(40, 30, 0x102030FF), ROOMY);
    ASSERT_TRUE(image);
    const auto small = orlith_pages::image::resize_rgba(*image, 7, 5);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 7u);
    EXPECT_EQ(small->height, 5u);
    EXPECT_EQ(small->pixels.size(), 7u * 5 * 4);
    EXPECT_EQ(small->pixels[2], 0x30);  // a flat colour stays itself
    // Large shrinks average blocks first, the right and bottom ones partial.
    for (const std::uint32_t side : {401u, 400u}) {
        // Only red changes, from 200 to 40 at column 200. The corners lie far from that step, so
        // they must keep their exact values; a partial block divided by a full block's pixel count
        // would come out darker.
        orlith_pages::image::Rgba8 halves{{}, side, 301};
        for (std::uint32_t y = 0; y < 301; ++y)
            for (std::uint32_t x = 0; x < side; ++x)
                for (std::uint8_t c : {std::uint8_t(x < 200 ? 200 : 40), std::uint8_t(60), std::uint8_t(90),
                                       std::uint8_t(255)})
                    halves.pixels.push_back(c);
        const auto shrunk = orlith_pages::image::resize_rgba(halves, 40, 30);
        ASSERT_TRUE(shrunk);
        // Rows follow each other without padding, so pixel (39, 29) starts at byte (29 × 40 + 39)
        // × 4 = 4796.
        const auto pixel = [&](std::uint32_t x, std::uint32_t y) { return &shrunk->pixels[(y * 40 + x) * 4]; };
        EXPECT_EQ(pixel(0, 0)[0], 200) << side;
        EXPECT_EQ(pixel(39, 29)[0], 40) << side;
        EXPECT_EQ(pixel(39, 29)[1], 60) << side;
        EXPECT_EQ(pixel(39, 29)[3], 255) << side;
    }
    // A zero target side or an empty source gives no picture.
    EXPECT_FALSE(orlith_pages::image::resize_rgba(*image, 0, 5));
    EXPECT_FALSE(orlith_pages::image::resize_rgba({}, 7, 5));
}

TEST(PrintDecode, CellPictureHeaders) {
    using orlith_pages::cell_picture_size;
    auto jpeg_with = [](Bytes segments) {
        segments.insert(segments.begin(), {0xFF, 0xD8});
        return segments;
    };
    // Height comes before width. The stated length of 17 runs past these bytes, so the size must
    // be found without the whole segment being present.
    const Bytes sof{0xFF, 0xC0, 0, 17, 8, 0x01, 0x2C, 0x01, 0x90, 3};  // 300 high, 400 wide
    // The length counts its own two bytes, so 4 covers itself and the two letters.
    Bytes app{0xFF, 0xE0, 0, 4, 'J', 'F'};
    Bytes app_then_sof = app;
    app_then_sof.insert(app_then_sof.end(), sof.begin(), sof.end());
    Bytes junk_then_sof{0x00, 0x12};
    junk_then_sof.insert(junk_then_sof.end(), sof.begin(), sof.end());
    const Bytes png = png_file(5, 7);
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<ImageSize> size;
    };
    // The PNG is cut at 23 bytes, one short of the end of its height. FF C4 lies among the frame
    // markers but holds a Huffman table, so the walker must go on to FF C1. A length of FF FF
    // jumps over the frame behind it, which is then not found. The short case is 11 bytes in all
    // and gives nothing, although both sides are in it.
    const std::vector<Case> cases = {
        {"png", png, ImageSize{5, 7}},
        {"png header cut", Bytes(png.begin(), png.begin() + 23), std::nullopt},
        {"jpeg after an app segment", jpeg_with(app_then_sof), ImageSize{400, 300}},
        {"jpeg after stray bytes", jpeg_with(junk_then_sof), ImageSize{400, 300}},
        {"huffman table is no frame", jpeg_with({0xFF, 0xC4, 0, 2, 0xFF, 0xC1, 0, 17, 8, 0, 9, 0, 8, 3}),
         ImageSize{8, 9}},
        {"frame cut before its width", jpeg_with({0xFF, 0xE0, 0, 2, 0xFF, 0xC0, 0, 17, 8, 0, 9, 0}), std::nullopt},
        {"segment length past the end", jpeg_with({0xFF, 0xE0, 0xFF, 0xFF, 0xFF, 0xC0, 0, 17, 8, 0, 9, 0, 8}),
         std::nullopt},
        {"under 12 bytes", jpeg_with({0xFF, 0xC0, 0, 17, 8, 0, 9, 0, 8}), std::nullopt},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"real jpeg", jpeg_file(33, 21), ImageSize{33, 21}},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_picture_size(c.bytes), c.size) << c.name;
}

}  // namespace
