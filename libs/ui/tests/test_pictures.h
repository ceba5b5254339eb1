#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_ui/gui/textures.h"

// Textures counted instead of uploaded.
struct FakeTextures : orlith_ui::gui::Textures {
    std::map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> live;
    std::uint64_t next = 1;
    int created = 0;
    std::uint64_t create(std::string_view, std::uint32_t w, std::uint32_t h, std::span<const std::uint8_t>) override {
        ++created;
        live[next] = {w, h};
        return next++;
    }
    void release(std::uint64_t id) override { live.erase(id); }
};

// A PNG of one grey.
inline std::vector<std::uint8_t> png(int width, int height, std::uint8_t shade = 0x80) {
    const std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4, shade);
    std::vector<std::uint8_t> out;
    const auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
        bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    stbi_write_png_to_func(append, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// Only the header: what the checks read before any decoding.
inline std::vector<std::uint8_t> png_header(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return out;
}
