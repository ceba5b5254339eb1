/*
 * Answers questions about ranges of stored cells: what blocks a spill or a merge, which cells hold
 * spill errors, which styles are in use and whether locked cells are touched. The functions only
 * read the store and share no state; those returning a bool stop at the first cell that decides
 * the answer.
 */
#include "orlith_model/scan/range.h"

#include <algorithm>
#include <string_view>

#include <orlith_core/cell_error.h>

namespace orlith_model::scan {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::value::CellError;

// The start cell holds the spilling formula itself, so its content does not count as a block.
bool spill_blocked(const store::CellStore& store, const RangeRef& covered) {
    for (auto [pos, cell] : store.iter_range(covered)) {
        if (pos != covered.start && cell.has_content()) return true;
    }
    return false;
}

std::vector<CellRef> merge_other_cells(const store::CellStore& store, const RangeRef& range) {
    std::vector<CellRef> out;
    for (auto entry : store.iter_range(range)) {
        if (entry.pos != range.start) out.push_back(entry.pos);
    }
    return out;
}

std::vector<SheetCell> spill_errors_up_to(const store::CellStore& store, std::size_t sheet,
                                          std::span<const RangeRef> ranges) {
    std::vector<SheetCell> out;
    for (const RangeRef& range : ranges) {
        // A spill grows down and right from its formula, so one that reaches into the range must
        // start no lower and no further right than the range's end. Ranges are scanned separately,
        // so a cell may be listed more than once.
        for (auto [pos, cell] : store.iter_range(RangeRef{CellRef{0, 0}, range.end})) {
            if (cell.formula && cell.value.is_error() && cell.value.as_error() == CellError::Spill) {
                out.push_back(SheetCell{sheet, pos});
            }
        }
    }
    return out;
}

std::vector<std::pair<CellRef, style::StyleId>> style_pairs(const store::CellStore& store, const RangeRef& range) {
    std::vector<std::pair<CellRef, style::StyleId>> out;
    for (auto [pos, cell] : store.iter_range(range)) out.emplace_back(pos, cell.style);
    return out;
}

std::vector<CellRef> stored_positions(const store::CellStore& store, const RangeRef& range) {
    std::vector<CellRef> out;
    for (auto entry : store.iter_range(range)) out.push_back(entry.pos);
    return out;
}

namespace {

bool is_plain(const store::Cell& cell, const style::StyleTable& styles) {
    const style::Style& style = styles.get(cell.style);
    // A size that is not a number fails the comparison, as it should.
    if (!(style.font.size <= 11.0f) || style.align.wrap) return false;
    // A line break makes text taller than one line even without wrapping.
    return !cell.value.is_text() || cell.value.as_text().view().find('\n') == std::string_view::npos;
}

}  // namespace

// A row with no stored cells counts as plain.
bool row_is_plain(const store::CellStore& store, const style::StyleTable& styles, std::uint32_t row) {
    for (auto [col, cell] : store.row(row, 0, MAX_COL)) {
        if (!is_plain(cell, styles)) return false;
    }
    return true;
}

bool bottom_row_has_content(const store::CellStore& store, std::uint32_t col1, std::uint32_t col2) {
    // The columns may be given in either order.
    for (auto [col, cell] : store.row(MAX_ROW, std::min(col1, col2), std::max(col1, col2))) {
        if (cell.has_content()) return true;
    }
    return false;
}

bool locked_cell_in_lines(const store::CellStore& store, const style::StyleTable& styles, const Lines& lines) {
    const bool rows = lines.axis == Lines::Axis::Rows;
    const std::uint32_t limit = rows ? MAX_ROW : MAX_COL;
    // A count of zero must leave here, or the `count - 1` below would end before the first line.
    if (lines.count == 0 || lines.first > limit) return false;
    // The sum is taken in 64 bits so that a huge count cannot wrap before it is capped. First 4
    // with count 3 gives last 6.
    const auto last = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{lines.first} + lines.count - 1, limit));
    const RangeRef range = rows ? RangeRef{CellRef{lines.first, 0}, CellRef{last, MAX_COL}}
                                : RangeRef{CellRef{0, lines.first}, CellRef{MAX_ROW, last}};
    for (auto [pos, cell] : store.iter_range(range)) {
        if (styles.get(cell.style).protection.locked) return true;
    }
    return false;
}

}  // namespace orlith_model::scan
