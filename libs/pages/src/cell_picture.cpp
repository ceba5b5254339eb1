/*
 * Draws the picture stored in a cell, centred inside it at its own proportions. The size is read
 * from the PNG or JPEG header first, so an image over the limits is dropped before anything is
 * decoded. What passes is decoded, resampled to the size the paper needs and placed.
 */
#include "orlith_pages/cell_picture.h"

#include <algorithm>

#include "orlith_pages/image/big_endian.h"
#include "orlith_pages/image/decode_image.h"
#include "orlith_model/sheet/workbook.h"
#include "raster.h"

namespace orlith_pages {

namespace {

using Bytes = std::span<const std::uint8_t>;

// These markers open a JPEG frame header, which holds the size. C4, C8 and CC lie in the same
// range but are not frames.
bool is_frame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Every step moves forward, so no input loops.
std::optional<image::ImageSize> jpeg_size(Bytes b) {
    // Skips the two-byte start marker.
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        const std::uint8_t marker = b[at + 1];
        if (is_frame(marker)) {
            if (at + 8 >= b.size()) return std::nullopt;
            // Height comes before width in a frame header.
            return image::ImageSize{image::be16(b, at + 7), image::be16(b, at + 5)};
        }
        if (at + 3 >= b.size()) return std::nullopt;
        // The stated length counts its own two bytes but not the marker's: a length of 16 moves 18
        // bytes on.
        at += image::be16(b, at + 2) + 2;
    }
    return std::nullopt;
}

bool fits_limits(image::ImageSize size) {
    // The product is taken in 64 bits so that it cannot wrap.
    return size.width >= 1 && size.height >= 1 && size.width <= CELL_PICTURE_LIMITS.side &&
           size.height <= CELL_PICTURE_LIMITS.side &&
           std::uint64_t{size.width} * size.height <= CELL_PICTURE_LIMITS.pixels;
}

void draw_picture(orlith_pdf::Page& page, const Block::Rect& cell, float k, Bytes bytes) {
    const float pad = 2 * k;
    const Block::Rect box{cell.x + pad, cell.y + pad, cell.w - 2 * pad, cell.h - 2 * pad};
    // Written as a negation so that a NaN size is turned away too.
    if (!(box.w > 0 && box.h > 0) || bytes.size() > MAX_CELL_PICTURE_BYTES) return;
    const std::optional<image::ImageSize> header = cell_picture_size(bytes);
    if (!header || !fits_limits(*header)) return;
    const image::Least fit = fit_size(header->width, header->height, raster_side(box.w), raster_side(box.h));
    const std::optional<image::Rgba8> image = image::decode_image(bytes, CELL_PICTURE_LIMITS, fit);
    if (!image) return;
    const std::optional<image::Rgba8> raster = image::resize_rgba(*image, fit.width, fit.height);
    if (!raster) return;
    // The smaller ratio fits both ways: 400 × 100 pixels in a box of 100 × 50 points gives 0.25,
    // so 100 × 25 with 12.5 points free above and below.
    const float s = std::min(box.w / static_cast<float>(header->width), box.h / static_cast<float>(header->height));
    const float w = static_cast<float>(header->width) * s, h = static_cast<float>(header->height) * s;
    draw_raster(page, *raster, box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h);
}

}  // namespace

std::optional<image::ImageSize> cell_picture_size(Bytes bytes) {
    if (bytes.size() >= 24 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return image::ImageSize{image::be32(bytes, 16), image::be32(bytes, 20)};
    if (bytes.size() >= 12 && bytes[0] == 0xFF && bytes[1] == 0xD8) return jpeg_size(bytes);
    return std::nullopt;
}

// True means the cell holds a picture, even when its data could not be drawn.
bool draw_in_cell_picture(orlith_pdf::Page& page, const Block& block, const PaintedCell& cell) {
    const auto& pictures = *block.sheet->cell_pictures;
    if (pictures.empty()) return false;
    const auto found = pictures.find(cell.cell);
    if (found == pictures.end()) return false;
    const Block::Rect rect = block.rect(cell.merge.value_or(orlith_core::addr::RangeRef{cell.cell, cell.cell}));
    draw_picture(page, rect, block.k, found->second->data);
    return true;
}

}  // namespace orlith_pages
