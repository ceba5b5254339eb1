#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orlith_ui::theme {

// Whether the rasteriser can use face `index` of a font file: it opens, has a
// "cmap" table of at least 4 bytes, and a character map can be selected.
bool font_usable(std::span<const std::byte> bytes, std::uint32_t index) noexcept;

}  // namespace orlith_ui::theme
