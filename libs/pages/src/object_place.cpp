/*
 * Turns an object's sheet anchor into a page rectangle by taking its offset from the body's first
 * cell, scaling it and adding the body's page origin.
 */
#include "object_place.h"

#include <algorithm>

#include "orlith_model/sheet/sheet.h"

namespace orlith_pages {

ObjectPlace::ObjectPlace(const Block& body)
    : body_(body),
      left_(body.sheet->col_left(body.first_col)),
      top_(body.sheet->row_top(body.first_row)),
      right_(body.sheet->col_left(body.last_col + 1)),
      bottom_(body.sheet->row_top(body.last_row + 1)) {}

std::optional<Block::Rect> ObjectPlace::visible(const orlith_model::features::Anchor& anchor, bool line) const {
    // With 0.0f as the first argument, std::max also turns a NaN size into 0.
    const double w = std::max(0.0f, anchor.width), h = std::max(0.0f, anchor.height);
    // A straight line has one side 0 and still shows.
    const bool sized = line ? (w > 0 || h > 0) : (w > 0 && h > 0);
    if (!sized) return std::nullopt;
    const double x = body_.sheet->col_left(anchor.cell.col) + anchor.dx;
    const double y = body_.sheet->row_top(anchor.cell.row) + anchor.dy;
    if (!(y + h > top_ && y < bottom_ && x + w > left_ && x < right_)) return std::nullopt;
    const float x0 = body_.col_edges.empty() ? 0 : body_.col_edges.front();
    const float y0 = body_.row_edges.empty() ? 0 : body_.row_edges.front();
    const double k = body_.k;
    // The rectangle is not clipped and may start before the body. With left_ 128, x 192, x0 50 and
    // k 0.75 the left edge is 50 + 64 * 0.75 = 98.
    return Block::Rect{static_cast<float>(x0 + (x - left_) * k), static_cast<float>(y0 + (y - top_) * k),
                       static_cast<float>(w * k), static_cast<float>(h * k)};
}

}  // namespace orlith_pages
