#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_pages/block.h"
#include "orlith_pages/look.h"

namespace orlith_pages {

// Blocks of more cells than this visit only stored and spilled cells.
inline constexpr std::uint64_t DENSE_CELL_LIMIT = 60'000;

inline constexpr orlith_pdf::Rgb GRIDLINE_COLOR{0xB0, 0xB0, 0xB0};
float gridline_width(float scale) noexcept;

struct PaintedCell {
    orlith_core::addr::CellRef cell;
    Look look;
    std::optional<orlith_core::addr::RangeRef> merge;  // set on a merged range's top-left cell
};

// The block's cells that paint something, in painting order: the kept cells
// row by row, then the top-left cells of the merged ranges meeting the block.
// `cf` is the sheet's conditional looks, or null when the sheet has no conditional formats.
std::vector<PaintedCell> painted_cells(const Block& block, CondLooks* cf,
                                       std::uint64_t dense_limit = DENSE_CELL_LIMIT);

// The inside of a block: fills, merged-area outlines, data bars and icons, then
// borders, then each painted cell's picture and text. The caller clips.
void draw_block(orlith_pdf::Page& page, const Block& block, bool gridlines, CondLooks* cf,
                std::uint64_t dense_limit = DENSE_CELL_LIMIT);

// One border line from (x1, y1) to (x2, y2); k is points per sheet pixel.
void draw_border(orlith_pdf::Page& page, orlith_model::style::Color color, orlith_model::style::BorderStyle style,
                 const orlith_model::workbook::Workbook& workbook, float x1, float y1, float x2, float y2, float k);

// A bar of `length` (clamped to 0 to 1) of the cell's inner width, inset 1.5 pixels.
void draw_data_bar(orlith_pdf::Page& page, const Block::Rect& rect, const DataBarLook& bar, float k);

// A conditional format's icon at the cell's left, 12 pixels across, as the grid shows it.
void draw_cf_icon(orlith_pdf::Page& page, const Block::Rect& rect, const IconLook& icon, float k);

}  // namespace orlith_pages
