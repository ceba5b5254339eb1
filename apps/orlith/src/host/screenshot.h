#pragma once

#include <cstdint>
#include <span>

#include "orlith_ui/gui/frame_input.h"

namespace orlith::host {

// OpenGL's pixels (rows from the bottom) as an image with rows from the top
// and every alpha 255: the window shows no transparency.
orlith_ui::gui::Image image_from_gl(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> bottom_up);

// The current framebuffer after rendering.
orlith_ui::gui::Image read_framebuffer(std::uint32_t width, std::uint32_t height);

}  // namespace orlith::host
