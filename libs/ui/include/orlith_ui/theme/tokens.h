#pragma once

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::theme {

// The 36 colours every view paints its chrome from, in a light and a dark set.
// The cell area, its gridlines and the selection outline look the same in both.
struct Tokens {
    gui::Rgba bg, surface, border, text, text_muted, text_faint, accent, accent_strong, accent_soft, hover,
        pressed, separator, cell_bg, shade, gridline, header_bg, header_text, header_line, header_highlight,
        header_highlight_text, header_selected, selection_fill, selection_border, field_bg, field_border,
        scroll_track, raised, bg_alt, black, popup_bg, shadow, red, warning_bg, warning_border, info_bg,
        info_border;
    bool dark = false;

    // The set of the context's active style, by that style's dark flag.
    static Tokens get(const gui::Context& ctx) noexcept;
};

namespace detail {
constexpr gui::Rgba hex(std::uint32_t rgb) { return gui::Rgba::opaque(rgb); }
}  // namespace detail

inline constexpr Tokens LIGHT = {
    detail::hex(0xF3F3F3), detail::hex(0xFFFFFF), detail::hex(0xE3E3E3), detail::hex(0x242424),
    detail::hex(0x616161), detail::hex(0xB0B0B0), detail::hex(0x107C41), detail::hex(0x0B5E31),
    detail::hex(0xDFF1E6), detail::hex(0xEBEBEB), detail::hex(0xDDDDDD), detail::hex(0xE0E0E0),
    detail::hex(0xFFFFFF), detail::hex(0xDEDEDE), detail::hex(0xE1E1E1), detail::hex(0xF8F8F8),
    detail::hex(0x424242), detail::hex(0xD6D6D6), detail::hex(0xE1E1E1), detail::hex(0x107C41),
    detail::hex(0xC8E6D3), gui::Rgba{2, 14, 7, 28},  // #107C41 at alpha 28, premultiplied
    detail::hex(0x107C41), detail::hex(0xFFFFFF), detail::hex(0xD1D1D1), detail::hex(0xF3F3F3),
    detail::hex(0xFFFFFF), detail::hex(0xF3F3F3), detail::hex(0x000000), detail::hex(0xFFFFFF),
    gui::Rgba{0, 0, 0, 40}, detail::hex(0xC42B1C), detail::hex(0xFFF4CE), detail::hex(0xF0C36E),
    detail::hex(0xEAF2FB), detail::hex(0xB9D2EC), false,
};

inline constexpr Tokens DARK = {
    detail::hex(0x292929), detail::hex(0x333333), detail::hex(0x404040), detail::hex(0xEEEEEE),
    detail::hex(0xB0B0B0), detail::hex(0x707070), detail::hex(0x5CC587), detail::hex(0x3FA86C),
    detail::hex(0x234531), detail::hex(0x424242), detail::hex(0x4D4D4D), detail::hex(0x484848),
    detail::hex(0xFFFFFF), detail::hex(0x3A3A3A), detail::hex(0xE1E1E1), detail::hex(0x303030),
    detail::hex(0xCCCCCC), detail::hex(0x454545), detail::hex(0x454545), detail::hex(0x5CC587),
    detail::hex(0x2E553E), gui::Rgba{2, 18, 9, 36},  // #107C41 at alpha 36, premultiplied
    detail::hex(0x107C41), detail::hex(0x1F1F1F), detail::hex(0x505050), detail::hex(0x292929),
    detail::hex(0x3A3A3A), detail::hex(0x292929), detail::hex(0x000000), detail::hex(0x303030),
    gui::Rgba{0, 0, 0, 90}, detail::hex(0xF1705F), detail::hex(0x4A3F1E), detail::hex(0x7A6730),
    detail::hex(0x243344), detail::hex(0x3B5572), true,
};

}  // namespace orlith_ui::theme
