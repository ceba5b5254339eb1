#pragma once

#include <cstdint>
#include <span>

namespace orlith_xlsx::styles {

// The default indexed colour table, 0xRRGGBB, indexes 0 to 63. The system foreground and
// background (64, 65) are not in it, so they read as automatic.
std::span<const std::uint32_t> default_palette() noexcept;

}  // namespace orlith_xlsx::styles
