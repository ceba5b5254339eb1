#pragma once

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

}  // namespace orlith_testing
