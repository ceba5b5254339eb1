#include "host/screenshot.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace orlith::host {

orlith_ui::gui::Image image_from_gl(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> bottom_up) {
    orlith_ui::gui::Image image;
    image.width = width;
    image.height = height;
    const std::size_t row = std::size_t(width) * 4;
    image.rgba.resize(row * height);
    if (bottom_up.size() < image.rgba.size()) return {};
    for (std::uint32_t y = 0; y < height; ++y)
        std::copy_n(bottom_up.begin() + std::ptrdiff_t((height - 1 - y) * row), row,
                    image.rgba.begin() + std::ptrdiff_t(y * row));
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

orlith_ui::gui::Image read_framebuffer(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return image_from_gl(width, height, pixels);
}

}  // namespace orlith::host
