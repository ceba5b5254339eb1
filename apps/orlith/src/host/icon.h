#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "orlith_ui/gui/frame_input.h"

namespace orlith::host {

// The window icon, a PNG stored in the executable.
std::span<const unsigned char> icon_png();

// A PNG decoded to 8-bit RGBA; none when it does not decode.
std::optional<orlith_ui::gui::Image> decode_png(std::span<const unsigned char> png);

}  // namespace orlith::host
