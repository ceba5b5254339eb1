#pragma once

#include <string_view>

#include "orlith_pages/block.h"
#include "orlith_pages/header_footer.h"
#include "orlith_pages/layout.h"
#include "orlith_pdf/page.h"

// What a printed page carries around its cells: row and column headings, the
// corner box between them, and the header and footer.
namespace orlith_pages {

// Where the heading row and column lie: their top-left corner and their
// thickness, in points.
struct HeadingFrame {
    float left = 0, top = 0;
    float width = 0, height = 0;
    float scale = 1;
};

// A box with its letters above each sized column of the block.
void draw_column_headings(orlith_pdf::Page& page, const Block& block, const HeadingFrame& frame);
// A box with its number left of each sized row of the block.
void draw_row_headings(orlith_pdf::Page& page, const Block& block, const HeadingFrame& frame);
void draw_corner_box(orlith_pdf::Page& page, const HeadingFrame& frame);

// The header and footer codes expanded for one page, placed from the paper's
// edges and margins, never scaled.
void draw_header_footer(orlith_pdf::Page& page, const SheetLayout& layout, std::string_view header,
                        std::string_view footer, const HfContext& context);

}  // namespace orlith_pages
