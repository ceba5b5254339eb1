#include "orlith_xlsx/richdata/image_type.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orlith_xlsx::richdata {
namespace {

using Bytes = std::span<const std::uint8_t>;

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The signature and the IHDR chunk header that must follow it.
constexpr std::array<std::uint8_t, 16> PNG_HEAD = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                                   0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
constexpr std::size_t PNG_MIN_SIZE = 33;
constexpr std::size_t PNG_WIDTH_AT = 16;
constexpr std::size_t PNG_HEIGHT_AT = 20;

std::uint32_t be16(Bytes b, std::size_t at) noexcept { return std::uint32_t{b[at]} << 8 | b[at + 1]; }

std::uint32_t be32(Bytes b, std::size_t at) noexcept { return be16(b, at) << 16 | be16(b, at + 2); }

std::optional<Size> png_size(Bytes b) noexcept {
    if (b.size() < PNG_MIN_SIZE || !std::equal(PNG_HEAD.begin(), PNG_HEAD.end(), b.begin())) return std::nullopt;
    return Size{be32(b, PNG_WIDTH_AT), be32(b, PNG_HEIGHT_AT)};
}

// Frame headers carry the size; C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic conditioning) share their range but not their layout.
bool frame_header(std::uint8_t marker) noexcept {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

constexpr std::size_t FRAME_MIN_LENGTH = 8;

// Walks the markers from after SOI to the first frame header. Anything out of place
// (a byte other than FF where a marker must stand, a scan or the end before a frame,
// a length below 2, a segment past the data) rejects the file.
std::optional<Size> jpeg_size(Bytes b) noexcept {
    if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at < b.size() && b[at] == 0xFF) {
        while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
        if (at == b.size()) return std::nullopt;
        const std::uint8_t marker = b[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (b.size() - at < 2) return std::nullopt;
        const std::uint32_t length = be16(b, at);
        if (length < 2 || length > b.size() - at) return std::nullopt;
        if (frame_header(marker) && length >= FRAME_MIN_LENGTH) {
            // length, precision byte, height, width
            return Size{be16(b, at + 5), be16(b, at + 3)};
        }
        at += length;
    }
    return std::nullopt;
}

bool within_bounds(Size s) noexcept {
    return s.width >= 1 && s.height >= 1 && s.width <= MAX_SIDE && s.height <= MAX_SIDE &&
           std::uint64_t{s.width} * s.height <= MAX_PIXELS;
}

}  // namespace

std::optional<ImageType> image_type(Bytes bytes) noexcept {
    if (const auto size = png_size(bytes)) {
        if (within_bounds(*size)) return ImageType{"image/png", "png"};
        return std::nullopt;
    }
    if (const auto size = jpeg_size(bytes); size && within_bounds(*size)) return ImageType{"image/jpeg", "jpeg"};
    return std::nullopt;
}

}  // namespace orlith_xlsx::richdata
