#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <stb_image_write.h>

namespace orlith_testing {

inline void append_to(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// A picture file of one flat colour.
inline std::vector<std::uint8_t> png_file(int width, int height, std::uint32_t rgba = 0x336699FF) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(width) * height * 4);
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0}) pixels.push_back(static_cast<std::uint8_t>(rgba >> shift));
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(append_to, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

inline std::vector<std::uint8_t> jpeg_file(int width, int height) {
    const std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3, 0x80);
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(append_to, &out, width, height, 3, pixels.data(), 50);
    return out;
}

// The same file with two fill bytes (0xFF) before each marker from the first segment
// to the scan, as some cameras and editors write and decoders skip.
inline std::vector<std::uint8_t> jpeg_file_with_fill(int width, int height) {
    const std::vector<std::uint8_t> plain = jpeg_file(width, height);
    std::vector<std::uint8_t> out(plain.begin(), plain.begin() + 2);
    std::size_t at = 2;
    while (at + 3 < plain.size()) {
        out.insert(out.end(), {0xFF, 0xFF});
        const bool scan = plain[at + 1] == 0xDA;
        const std::size_t end = scan ? plain.size() : at + 2 + (std::size_t(plain[at + 2]) << 8 | plain[at + 3]);
        out.insert(out.end(), plain.begin() + std::ptrdiff_t(at), plain.begin() + std::ptrdiff_t(std::min(end, plain.size())));
        at = end;
    }
    return out;
}

}  // namespace orlith_testing
