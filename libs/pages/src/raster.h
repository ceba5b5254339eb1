#pragma once

#include <cstdint>

#include "orlith_pages/image/decode_image.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

// Pictures print at 150 dots per inch and at most this many pixels a side.
inline constexpr std::uint32_t MAX_RASTER_SIDE = 4000;

// The raster pixels for a printed length: ⌈points / 72 × 150⌉ within 1 … 4000.
std::uint32_t raster_side(float points) noexcept;

// A picture of width × height fitted to tw × th with its aspect ratio kept,
// each side rounded and at least 1.
image::Least fit_size(std::uint32_t width, std::uint32_t height, std::uint32_t tw, std::uint32_t th) noexcept;

inline void draw_raster(orlith_pdf::Page& page, const image::Rgba8& image, float x, float y, float w, float h) {
    page.image_rgba(image.pixels, image.width, image.height, x, y, w, h);
}

}  // namespace orlith_pages
