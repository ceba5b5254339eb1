#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <stb_image_write.h>

// Picture files for the cell-picture tests: real small ones from stb_image_write, and
// headers built byte by byte for sizes and layouts no encoder would make cheaply.
namespace orlith_xlsx::testing {

using Bytes = std::vector<std::uint8_t>;

inline void append_to(void* context, void* data, int size) {
    auto& out = *static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// A real PNG of one flat colour; `shade` tells two pictures apart.
inline Bytes png_file(int width, int height, std::uint8_t shade = 0x66) {
    const std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3, shade);
    Bytes out;
    stbi_write_png_to_func(append_to, &out, width, height, 3, pixels.data(), width * 3);
    return out;
}

inline Bytes jpeg_file(int width, int height) {
    const std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3, 0x80);
    Bytes out;
    stbi_write_jpg_to_func(append_to, &out, width, height, 3, pixels.data(), 50);
    return out;
}

inline void put_be32(Bytes& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG signature and IHDR header claiming the size, padded with zeros to `size` bytes.
inline Bytes png_header(std::uint32_t width, std::uint32_t height, std::size_t size = 45) {
    Bytes out = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
    put_be32(out, width);
    put_be32(out, height);
    out.resize(size < out.size() ? out.size() : size, 0);
    return out;
}

}  // namespace orlith_xlsx::testing
