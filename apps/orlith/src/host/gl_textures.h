#pragma once

#include <cstdint>
#include <vector>

#include "orlith_ui/gui/textures.h"

namespace orlith::host {

// OpenGL textures for the interface; released ones are deleted once the
// frame that may still draw them has rendered.
class GlTextures : public orlith_ui::gui::Textures {
public:
    std::uint64_t create(std::string_view name, std::uint32_t width, std::uint32_t height,
                         std::span<const std::uint8_t> rgba) override;
    void release(std::uint64_t texture) override;
    // After the frame rendered (or was skipped): deletes what was released.
    void collect();

private:
    std::vector<std::uint32_t> released_;
};

}  // namespace orlith::host
