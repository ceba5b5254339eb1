#pragma once

#include <span>

#include "orlith_core/addr.h"
#include "orlith_pages/block.h"
#include "orlith_pages/paint_cells.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

// The text step of one painted cell: the text the cell shows, fitted, aligned,
// wrapped, rotated or stacked, with its underline and strike-through, clipped to
// the cell and the empty neighbours it overflows into. `merges` are the block's.
void draw_cell_text(orlith_pdf::Page& page, const Block& block, const PaintedCell& cell,
                    std::span<const orlith_core::addr::RangeRef> merges);

}  // namespace orlith_pages
