#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orlith_pages::image {

// 8-bit RGBA pixels, rows from the top, straight alpha.
struct Rgba8 {
    std::vector<std::uint8_t> pixels;  // width × height × 4
    std::uint32_t width = 0, height = 0;
};

// What a decode may cost: the largest side and pixel count the header may
// state, and the bytes the decoder and its output may take.
struct Limits {
    std::uint32_t side = 8192;
    std::uint64_t pixels = 16'000'000;
    std::size_t memory = std::size_t{64} << 20;
};

// A PNG or JPEG turned into RGBA; none for any other format, a header over the
// limits (checked before any pixel buffer exists), or data that does not decode
// cleanly (a cut-short or corrupt file included). A JPEG whose caller needs no
// more than `least` pixels each way decodes at 1/2, 1/4 or 1/8 of its size
// when that still covers them, which is several times faster for photos.
struct Least {
    std::uint32_t width = 0, height = 0;
};
std::optional<Rgba8> decode_image(std::span<const std::uint8_t> bytes, const Limits& limits,
                                  std::optional<Least> least = std::nullopt);

// The image resampled to exactly width × height (sRGB-aware, alpha kept); none
// for an empty image or size, or when memory runs out.
std::optional<Rgba8> resize_rgba(const Rgba8& image, std::uint32_t width, std::uint32_t height);

}  // namespace orlith_pages::image
