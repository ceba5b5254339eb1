#include "orlith_ui/gui/rgba.h"

#include <imgui.h>

#include <algorithm>

namespace orlith_ui::gui {

Rgba straight(Rgba c) noexcept {
    if (c.a == 0) return {};
    if (c.a == 255) return c;
    auto channel = [a = unsigned{c.a}](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::min((v * 255u + a / 2) / a, 255u));
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

ImVec4 to_imgui(Rgba c) noexcept {
    const Rgba s = straight(c);
    return {s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f};
}

}  // namespace orlith_ui::gui
