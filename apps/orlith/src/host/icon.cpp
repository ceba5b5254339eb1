#include "host/icon.h"

#include <stb_image.h>

#include <limits>

extern const unsigned char ORLITH_ICON_PNG[];
extern const std::size_t ORLITH_ICON_PNG_SIZE;

namespace orlith::host {

std::span<const unsigned char> icon_png() { return {ORLITH_ICON_PNG, ORLITH_ICON_PNG_SIZE}; }

std::optional<orlith_ui::gui::Image> decode_png(std::span<const unsigned char> png) {
    if (png.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return std::nullopt;
    orlith_ui::gui::Image image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.rgba.assign(pixels, pixels + std::size_t(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace orlith::host
