#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <variant>

#include "orlith_core/shared.h"
#include "orlith_model/features/shared_bytes.h"
#include "orlith_model/store/cell.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"

// Pictures held in cells, decoded once and kept as textures in a bounded
// cache, one per interface context; floating pictures share it.
namespace orlith_ui::cell_pictures {

using Picture = orlith_core::Shared<orlith_model::cell::CellPicture>;
// A floating picture is known by the buffer of its bytes.
using FloatingBytes = orlith_model::features::SharedBytes;

inline constexpr std::size_t MAX_ENTRIES = 4096;
inline constexpr std::uint64_t MAX_BYTES = std::uint64_t{64} << 20;
inline constexpr std::size_t MAX_FILE_BYTES = std::size_t{16} << 20;
inline constexpr std::uint32_t MAX_SIDE = 8192;
inline constexpr std::uint64_t MAX_PIXELS = 16'000'000;

struct Entry {
    std::optional<std::uint64_t> texture;  // none: the picture cannot be shown
    std::uint32_t width = 0, height = 0;
    // The cache's own handle: when it is the last one, the picture is gone.
    std::variant<Picture, FloatingBytes> picture;
    std::uint64_t bytes = 0;  // width × height × 4, 0 without texture
    std::uint64_t last_drawn = 0;  // frame number
};

struct Cache {
    std::map<const void*, Entry> entries;  // by the picture's identity
    std::uint64_t total = 0;
    std::optional<std::uint64_t> swept;  // the frame whose first look-up dropped the gone pictures

    // Drops the entries of pictures no one else holds, releasing their textures.
    void evict_gone(gui::Textures* textures);
    // evict_gone once in frame `frame`.
    void sweep(gui::Textures* textures, std::uint64_t frame);
    // The entry for the picture at frame `frame`, made when missing and there is
    // room; none when every entry was drawn in this frame or the one before.
    const Entry* texture(gui::Textures* textures, const Picture& picture, std::uint64_t frame);
    // The same for a floating picture; none for one without bytes.
    const Entry* texture(gui::Textures* textures, const FloatingBytes& bytes, std::uint64_t frame);

private:
    const Entry* texture(gui::Textures* textures, const void* key, std::variant<Picture, FloatingBytes> owner,
                         std::span<const std::uint8_t> data, std::uint64_t frame);
};

// Draws the picture fitted into the cell, centred, or the placeholder.
void paint(gui::Context& ctx, gui::Painter& painter, gui::Rect cell, const Picture& picture);

// Draws a floating picture stretched over its rectangle, or fills the rectangle #E6E6E6.
void paint_floating(gui::Context& ctx, gui::Painter& painter, gui::Rect rect, const FloatingBytes& bytes);

// Releases the textures of pictures gone since the last frame, even when no picture is drawn
// in this one; nothing before the first picture was drawn.
void forget_gone(gui::Context& ctx);

// What stands for a picture that cannot be shown.
void paint_placeholder(gui::Painter& painter, gui::Rect cell);

}  // namespace orlith_ui::cell_pictures
