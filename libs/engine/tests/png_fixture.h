#pragma once

// PNG files of any size and bit depth, built in memory: grey pixels of one
// shade, so even the largest picture a cell takes compresses to a few kB.

#include <cstdint>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace orlith_engine::testing {

inline void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void put_chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put_be32(out, static_cast<std::uint32_t>(crc));
}

// The signature and IHDR of a grey picture (colour type 0), nothing after them.
inline std::vector<std::uint8_t> png_header(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    ihdr.insert(ihdr.end(), {depth, 0, 0, 0, 0});
    put_chunk(out, "IHDR", ihdr);
    return out;
}

// A whole grey picture that decodes.
inline std::vector<std::uint8_t> grey_png(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8) {
    std::vector<std::uint8_t> out = png_header(width, height, depth);
    const std::size_t row = 1 + std::size_t{width} * depth / 8;
    const std::vector<std::uint8_t> raw(row * height, 0);  // filter byte 0, black
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED);
    packed.resize(packed_size);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace orlith_engine::testing
