#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "orlith_pages/block.h"
#include "orlith_pages/paint_cells.h"
#include "orlith_pages/image/decode_image.h"
#include "orlith_pages/image/image_size.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

// Pictures placed in cells print only up to this many bytes.
inline constexpr std::size_t MAX_CELL_PICTURE_BYTES = std::size_t{16} << 20;
// A cell picture's side, pixel count and decoding memory, checked on insertion and again when drawn.
inline constexpr image::Limits CELL_PICTURE_LIMITS{8192, 16'000'000, std::size_t{64} << 20};

// The pixel size a PNG (24 bytes or more) or JPEG (12 bytes or more, first
// start-of-frame segment) header states; none for anything else or a header
// cut short. Every read is bounds-checked.
std::optional<image::ImageSize> cell_picture_size(std::span<const std::uint8_t> bytes);

// The picture of a painted cell, resampled to its box (the cell inset by 2
// pixels) and centred there; nothing for a picture that is too big or does
// not decode. Whether the cell holds a picture.
bool draw_in_cell_picture(orlith_pdf::Page& page, const Block& block, const PaintedCell& cell);

}  // namespace orlith_pages
