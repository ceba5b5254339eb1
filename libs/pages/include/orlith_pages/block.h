#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"

namespace orlith_model::workbook {
class Workbook;
}
namespace orlith_model::sheet {
class Sheet;
}

namespace orlith_pages {

class CellSource;

// The page geometry of one block of a printed page: a row segment by a column
// segment. Page points from the paper's top-left corner, y downwards. Hidden
// lines stay in the segments with zero size, so edges never decrease. Borrows
// the workbook, the sheet and the cell source for the painting of one page.
struct Block {
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
    };

    std::vector<float> col_edges;  // left edge of each column, then the right edge of the last
    std::vector<float> row_edges;  // top edge of each row, then the bottom edge of the last
    const orlith_model::workbook::Workbook* workbook = nullptr;
    const orlith_model::sheet::Sheet* sheet = nullptr;
    const CellSource* cells = nullptr;
    std::size_t sheet_index = 0;
    std::uint32_t first_row = 0, last_row = 0;
    std::uint32_t first_col = 0, last_col = 0;
    float k = 0.75f;  // points per sheet pixel
    float scale = 1.0f;

    // The block whose first cell's top-left corner lies at (x0, y0); none when
    // the sheet is missing or a segment is empty or leaves the sheet.
    static std::optional<Block> make(const orlith_model::workbook::Workbook& workbook, std::size_t sheet_index,
                                     std::pair<std::uint32_t, std::uint32_t> rows,
                                     std::pair<std::uint32_t, std::uint32_t> cols, float x0, float y0,
                                     float scale, const CellSource& cells);

    // Page x of a column's left edge; a column outside the block is placed from
    // the sheet's geometry, so a range reaching past the block keeps its true size.
    float col_x(std::uint32_t col) const noexcept;
    float row_y(std::uint32_t row) const noexcept;
    Rect rect(const orlith_core::addr::RangeRef& range) const noexcept;

    std::uint64_t cell_count() const noexcept {
        return std::uint64_t{last_row - first_row + 1} * (last_col - first_col + 1);
    }
};

}  // namespace orlith_pages
