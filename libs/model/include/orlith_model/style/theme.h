#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "orlith_core/shared_str.h"

namespace orlith_model::preserved {
// The theme part as read; the package reader defines it.
struct KeptTheme;
}  // namespace orlith_model::preserved

namespace orlith_model::style {

// The workbook theme. Colour indexes: 0 light 1, 1 dark 1, 2 light 2, 3 dark 2,
// 4 to 9 accent 1 to 6, 10 hyperlink, 11 followed hyperlink.
// A default-constructed Theme is the theme of a new workbook.
struct Theme {
    static constexpr std::size_t COLOR_COUNT = 12;

    orlith_core::SharedStr name = "Kestro";
    // 0x00RRGGBB by index.
    std::array<std::uint32_t, COLOR_COUNT> colors = {
        0xFFFFFF, 0x000000, 0xE8E8E8, 0x0E2841, 0x156082, 0xE97132,
        0x196B24, 0x0F9ED5, 0xA02B93, 0x4EA72E, 0x467886, 0x96607D,
    };
    orlith_core::SharedStr major_font = "Calibri";
    orlith_core::SharedStr minor_font = "Calibri";
    // Set by the package reader: the part is written back while the theme is as read.
    std::shared_ptr<const preserved::KeptTheme> kept{};

    friend bool operator==(const Theme&, const Theme&) = default;
};

}  // namespace orlith_model::style
