/*
 * Recognises picture formats from their first bytes and decides whether a picture may go into a
 * cell. picture_format scans the signature table and media_type turns its answer into a MIME type.
 * check_cell_picture builds on both and runs its tests from cheap to costly, ending with a real
 * decode. floating_media_type is the lenient counterpart: it has no error and settles on JPEG when
 * nothing matches.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_engine/cmd/insert.h"
#include "orlith_pages/cell_picture.h"
#include "orlith_pages/image/decode_image.h"
#include "orlith_pages/image/image_size.h"

namespace orlith_engine::cmd::insert {
namespace {

using namespace std::string_view_literals;
using Bytes = std::span<const std::uint8_t>;

// `tail`, when not empty, must stand at byte 8 as well (WebP's RIFF form).
struct Signature {
    // Must stand at byte 0.
    std::string_view head;
    std::string_view tail;
    PictureFormat format;
};

// The sv suffix keeps the length of each literal. The TIFF marks contain a zero byte, and a
// conversion from a plain C string would cut them off there.
constexpr Signature SIGNATURES[] = {
    {"\x89PNG\r\n\x1A\n"sv, {}, PictureFormat::Png},
    {"\xFF\xD8\xFF"sv, {}, PictureFormat::Jpeg},
    {"GIF87a"sv, {}, PictureFormat::Gif},
    {"GIF89a"sv, {}, PictureFormat::Gif},
    {"BM"sv, {}, PictureFormat::Bmp},
    {"II*\0"sv, {}, PictureFormat::Tiff},
    {"MM\0*"sv, {}, PictureFormat::Tiff},
    {"RIFF"sv, "WEBP"sv, PictureFormat::WebP},
};

// The RIFF mark and the four-byte length that follows it fill bytes 0 to 7.
constexpr std::size_t WEBP_TAIL_AT = 8;

bool holds_at(Bytes bytes, std::size_t at, std::string_view magic) {
    // Comparing in two steps keeps the subtraction from wrapping on short input. With 10 bytes, a
    // 4-byte mark at 8 has 2 bytes left and fails.
    if (bytes.size() < at || bytes.size() - at < magic.size()) return false;
    // char may be signed, in which case 0x89 would compare as -119 and never equal the byte 137,
    // hence the cast.
    return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// The IHDR bit depth: a 16-bit PNG passes through buffers twice as wide.
constexpr std::size_t PNG_BIT_DEPTH_AT = 24;

// Estimates four bytes per pixel, so 1000 by 1000 costs 4,000,000 bytes, or 8,000,000 for a 16-bit
// PNG. Widening the first factor makes the whole product 64-bit.
std::uint64_t decode_cost(Bytes bytes, PictureFormat format, orlith_pages::image::ImageSize size) {
    std::uint64_t cost = std::uint64_t{size.width} * size.height * 4;
    if (format == PictureFormat::Png && bytes.size() > PNG_BIT_DEPTH_AT && bytes[PNG_BIT_DEPTH_AT] == 16) cost *= 2;
    return cost;
}

}  // namespace

std::optional<PictureFormat> picture_format(Bytes bytes) {
    // The first match wins, and a RIFF file without the second mark is not taken for WebP.
    for (const Signature& s : SIGNATURES)
        if (holds_at(bytes, 0, s.head) && (s.tail.empty() || holds_at(bytes, WEBP_TAIL_AT, s.tail))) return s.format;
    return std::nullopt;
}

std::string_view media_type(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png: return "image/png";
        case PictureFormat::Jpeg: return "image/jpeg";
        case PictureFormat::Gif: return "image/gif";
        case PictureFormat::Bmp: return "image/bmp";
        case PictureFormat::Tiff: return "image/tiff";
        case PictureFormat::WebP: return "image/webp";
    }
    return "image/jpeg";
}

std::string_view floating_media_type(Bytes bytes) {
    // The first four bytes are enough here, so a PNG whose signature is damaged after them is
    // still labelled as PNG.
    if (holds_at(bytes, 0, "\x89PNG"sv)) return media_type(PictureFormat::Png);
    if (const auto format = picture_format(bytes)) return media_type(*format);
    return media_type(PictureFormat::Jpeg);
}

// Returns the media type, or the message of the first test that fails. The returned view points to
// a string literal, so it may outlive `bytes`.
orlith_core::Result<std::string_view> check_cell_picture(Bytes bytes) {
    if (bytes.size() > MAX_CELL_PICTURE_BYTES) return orlith_core::fail("cell pictures must be at most 16 MiB");
    const auto format = picture_format(bytes);
    if (!format) return orlith_core::fail("choose a valid PNG or JPEG picture");
    if (*format != PictureFormat::Png && *format != PictureFormat::Jpeg)
        return orlith_core::fail("cell pictures support PNG and JPEG");
    const auto size = orlith_pages::image::image_size(bytes);
    if (!size) return orlith_core::fail("invalid image dimensions");
    const orlith_pages::image::Limits& limits = orlith_pages::CELL_PICTURE_LIMITS;
    // Both limits are needed: 8192 by 8192 passes the side limit but has about 67 million pixels.
    if (size->width == 0 || size->height == 0 || size->width > limits.side || size->height > limits.side ||
        std::uint64_t{size->width} * size->height > limits.pixels)
        return orlith_core::fail("cell pictures are limited to 8192 pixels per side and 16 million pixels");
    const std::string decode_failed = "picture cannot be decoded within the 64 MiB limit";
    // The estimate is checked first so that a picture too large for the memory limit is never
    // decoded.
    if (decode_cost(bytes, *format, *size) > limits.memory) return orlith_core::fail(decode_failed);
    // The decoded picture is thrown away; what counts is that decoding succeeds, which intact
    // headers alone do not show.
    if (!orlith_pages::image::decode_image(bytes, limits)) return orlith_core::fail(decode_failed);
    return media_type(*format);
}

}  // namespace orlith_engine::cmd::insert
