#pragma once

#include <cstdint>

struct ImVec4;

namespace orlith_ui::gui {

// A colour as the painter takes it: four bytes, alpha premultiplied.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    static constexpr Rgba opaque(std::uint32_t rgb) noexcept {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), 255};
    }
    bool operator==(const Rgba&) const = default;
};

// White and black that stay so in every theme: paper, chart areas, swatches.
inline constexpr Rgba WHITE = Rgba::opaque(0xFFFFFF);
inline constexpr Rgba BLACK = Rgba::opaque(0x000000);

// The same colour with straight alpha, as ImGui reads it: each channel
// becomes round(c × 255 ÷ a), at most 255; fully transparent gives all zero.
Rgba straight(Rgba premultiplied) noexcept;

// The straight form as ImGui's float colour.
ImVec4 to_imgui(Rgba premultiplied) noexcept;

}  // namespace orlith_ui::gui
