#pragma once

#include <cstddef>

#include "orlith_pages/block.h"
#include "orlith_model/features/drawing.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

inline constexpr std::size_t MAX_SHAPE_TEXT_LINES = 500;

// A shape's outline, fill and text over its page rectangle; k is points per
// sheet pixel, scale the print scale.
void draw_shape(orlith_pdf::Page& page, const orlith_model::features::Shape& shape,
                const orlith_model::workbook::Workbook& workbook, const Block::Rect& rect, float k, float scale);

}  // namespace orlith_pages
