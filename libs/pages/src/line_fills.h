#pragma once

#include <vector>

#include "orlith_core/addr.h"
#include "orlith_pages/block.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

// For blocks whose cells are visited sparsely: the fills of row styles across
// the block and of column styles down it (a row style wins where both are set),
// each split around stored cells, merged ranges and tables, which keep their
// own looks. Adjacent lines of one colour share a rectangle.
void fill_line_styles(orlith_pdf::Page& page, const Block& block,
                      const std::vector<orlith_core::addr::RangeRef>& merges);

}  // namespace orlith_pages
