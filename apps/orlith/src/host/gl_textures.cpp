#include "host/gl_textures.h"

#include <GL/gl.h>

#include <limits>

namespace orlith::host {

std::uint64_t GlTextures::create(std::string_view, std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> rgba) {
    constexpr auto most = static_cast<std::uint32_t>(std::numeric_limits<GLsizei>::max());
    if (width == 0 || height == 0 || width > most || height > most) return 0;
    if (rgba.size() / 4 / width < height) return 0;
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (max_side > 0 && (width > static_cast<std::uint32_t>(max_side) || height > static_cast<std::uint32_t>(max_side)))
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    if (id == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Out of memory or refused: no texture, so the picture shows its placeholder.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        return 0;
    }
    return id;
}

void GlTextures::release(std::uint64_t texture) {
    if (texture != 0 && texture <= std::numeric_limits<std::uint32_t>::max())
        released_.push_back(static_cast<std::uint32_t>(texture));
}

void GlTextures::collect() {
    if (released_.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(released_.size()), released_.data());
    released_.clear();
}

}  // namespace orlith::host
