/*
 * Turns a run of sheet rows and columns into positions on paper. Making a block checks the lines
 * against the sheet, then adds up scaled line sizes into two edge tables. Position lookups read
 * those tables inside the block and measure on the sheet outside it, so a range reaching past the
 * block still gets a full rectangle.
 */
#include "orlith_pages/block.h"

#include "orlith_model/sheet/workbook.h"

namespace orlith_pages {

namespace {

// Edges from `start`, one size × k after another.
template <typename Size>
std::vector<float> edges(float start, std::uint32_t first, std::uint32_t last, float k, Size size) {
    std::vector<float> out;
    out.reserve(std::size_t{last - first} + 2);
    float at = start;
    out.push_back(at);
    // The test stands after the step so that `last` is included; it needs first <= last, which
    // make() checks.
    for (std::uint32_t i = first;; ++i) {
        at += size(i) * k;
        out.push_back(at);
        if (i == last) break;
    }
    return out;
}

}  // namespace

std::optional<Block> Block::make(const orlith_model::workbook::Workbook& workbook, std::size_t sheet_index,
                                 std::pair<std::uint32_t, std::uint32_t> rows,
                                 std::pair<std::uint32_t, std::uint32_t> cols, float x0, float y0, float scale,
                                 const CellSource& cells) {
    const auto* sheet = workbook.sheet(sheet_index);
    if (!sheet || rows.first > rows.second || cols.first > cols.second) return std::nullopt;
    if (rows.second >= orlith_model::sheet::ROW_COUNT || cols.second >= orlith_model::sheet::COL_COUNT)
        return std::nullopt;
    Block block;
    block.workbook = &workbook;
    block.sheet = sheet;
    block.cells = &cells;
    block.sheet_index = sheet_index;
    block.first_row = rows.first;
    block.last_row = rows.second;
    block.first_col = cols.first;
    block.last_col = cols.second;
    block.scale = scale;
    // Sheet pixels become points: a 20 pixel row at scale 1 takes 15 points.
    block.k = 0.75f * scale;
    block.col_edges = edges(x0, cols.first, cols.second, block.k, [&](std::uint32_t c) { return sheet->col_width(c); });
    block.row_edges = edges(y0, rows.first, rows.second, block.k, [&](std::uint32_t r) { return sheet->row_height(r); });
    return block;
}

float Block::col_x(std::uint32_t col) const noexcept {
    // One past the last column is still in the table, as the block's right edge; the 64-bit sum
    // cannot wrap.
    if (col >= first_col && std::uint64_t{col} <= std::uint64_t{last_col} + 1)
        return col - first_col < col_edges.size() ? col_edges[col - first_col] : 0.0f;
    const float origin = col_edges.empty() ? 0.0f : col_edges.front();
    if (!sheet) return origin;
    return origin + static_cast<float>((sheet->col_left(col) - sheet->col_left(first_col)) * k);
}

float Block::row_y(std::uint32_t row) const noexcept {
    if (row >= first_row && std::uint64_t{row} <= std::uint64_t{last_row} + 1)
        return row - first_row < row_edges.size() ? row_edges[row - first_row] : 0.0f;
    const float origin = row_edges.empty() ? 0.0f : row_edges.front();
    if (!sheet) return origin;
    return origin + static_cast<float>((sheet->row_top(row) - sheet->row_top(first_row)) * k);
}

Block::Rect Block::rect(const orlith_core::addr::RangeRef& range) const noexcept {
    const float x = col_x(range.start.col);
    const float y = row_y(range.start.row);
    // The end line is inclusive, so the far side is the next line's near edge.
    return Rect{x, y, col_x(range.end.col + 1) - x, row_y(range.end.row + 1) - y};
}

}  // namespace orlith_pages
