#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <orlith_core/addr.h>
#include <orlith_model/store/store.h>
#include <orlith_model/style/table.h>

// One-pass reads of the stored cells of a range, row-major. None of them writes;
// a caller that changes what it found does so after the scan has returned.
namespace orlith_model::scan {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// Whether a cell other than the anchor (the range's start) has content inside
// the range a dynamic-array result would cover. A style alone does not block.
bool spill_blocked(const store::CellStore& store, const RangeRef& covered);

// The stored positions of a range except its start cell, content or not: the
// cells a merge empties.
std::vector<CellRef> merge_other_cells(const store::CellStore& store, const RangeRef& range);

// A (sheet index, position) pair, for lists of changed cells.
struct SheetCell {
    std::size_t sheet = 0;
    CellRef pos;

    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// For each range in order, the formula cells showing #SPILL! from the sheet's
// first cell to the range's end corner. The rectangles overlap, so a position
// may be listed more than once.
std::vector<SheetCell> spill_errors_up_to(const store::CellStore& store, std::size_t sheet,
                                          std::span<const RangeRef> ranges);

// Every stored cell of a range with its style id, blank or not.
std::vector<std::pair<CellRef, style::StyleId>> style_pairs(const store::CellStore& store, const RangeRef& range);

// Every stored position of a range.
std::vector<CellRef> stored_positions(const store::CellStore& store, const RangeRef& range);

// Whether no cell of the row needs measuring: each has a font of at most 11
// points, no wrapping and no line feed in a text value. True for an empty row.
bool row_is_plain(const store::CellStore& store, const style::StyleTable& styles, std::uint32_t row);

// Whether a cell of the sheet's last row between two columns (either order) has content.
bool bottom_row_has_content(const store::CellStore& store, std::uint32_t col1, std::uint32_t col2);

// Whole rows or whole columns, from `first` for `count` lines.
struct Lines {
    enum class Axis : std::uint8_t { Rows, Cols };
    Axis axis = Axis::Rows;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Whether a stored cell of the lines has a locked style. The last line is cut at
// the sheet's edge; no lines means none locked.
bool locked_cell_in_lines(const store::CellStore& store, const style::StyleTable& styles, const Lines& lines);

}  // namespace orlith_model::scan
