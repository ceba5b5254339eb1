#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orlith_ui::gui {

// The renderer's images, made from pixels and handed back when done with.
class Textures {
public:
    virtual ~Textures() = default;
    // A texture from 8-bit RGBA rows with straight alpha (linear filtering,
    // clamped edges, no mipmaps); 0 when none could be made.
    virtual std::uint64_t create(std::string_view name, std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> rgba) = 0;
    // Freed once the frame that may still draw it has rendered.
    virtual void release(std::uint64_t texture) = 0;
};

}  // namespace orlith_ui::gui
