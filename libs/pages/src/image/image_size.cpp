/*
 * Reads a picture's width and height from its header bytes without decoding pixels, choosing the
 * PNG or JPEG reader by signature.
 */
#include "orlith_pages/image/image_size.h"

#include "orlith_pages/image/big_endian.h"

namespace orlith_pages::image {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::optional<ImageSize> png_size(Bytes b) {
    // Two four-byte numbers at 16 and 20 end at byte 24.
    if (b.size() < 24) return std::nullopt;
    return ImageSize{be32(b, 16), be32(b, 20)};
}

bool is_frame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments; every step moves forward, so no input loops.
std::optional<ImageSize> jpeg_size(Bytes b) {
    std::size_t at = 2;
    // The furthest read below is the byte at + 8.
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        const std::uint8_t marker = b[at + 1];
        // Any number of fill bytes may come before a marker.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // A frame header stores height before width, hence the swapped offsets.
        if (is_frame(marker)) return ImageSize{be16(b, at + 7), be16(b, at + 5)};
        // The segment length includes its own two bytes but not the marker's two; even a zero
        // length moves on by 2.
        at += be16(b, at + 2) + 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> image_size(Bytes bytes) {
    if (bytes.size() < 2) return std::nullopt;
    if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
        return png_size(bytes);
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xD8) return jpeg_size(bytes);
    return std::nullopt;
}

}  // namespace orlith_pages::image
