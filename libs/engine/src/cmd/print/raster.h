#pragma once

#include <cstdint>

#include "orlith_engine/io/decode_image.h"
#include "orlith_pdf/page.h"

namespace orlith_engine::cmd::print {

// Pictures print at 150 dots per inch and at most this many pixels a side.
inline constexpr std::uint32_t MAX_RASTER_SIDE = 4000;

// The raster pixels for a printed length: ⌈points / 72 × 150⌉ within 1 … 4000.
std::uint32_t raster_side(float points) noexcept;

// The image resampled to fit tw × th with its aspect ratio kept (each side
// rounded, at least 1); none when memory runs out.
std::optional<io::Rgba8> fit_raster(const io::Rgba8& image, std::uint32_t tw, std::uint32_t th);

inline void draw_raster(orlith_pdf::Page& page, const io::Rgba8& image, float x, float y, float w, float h) {
    page.image_rgba(image.pixels, image.width, image.height, x, y, w, h);
}

}  // namespace orlith_engine::cmd::print
