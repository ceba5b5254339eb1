#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"

// The layout both HTML writers share: shown rows of a range, every column, and
// merges clipped to the range, anchored at their first shown row and spanning
// shown rows only, so a span never reaches into a row that is not written.
namespace orlith_engine::io::html_table {

using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;

struct MergeSpan {
    RangeRef clipped;
    std::optional<std::uint32_t> anchor_row;  // none when every row of it is hidden
    std::uint32_t shown_rows = 0;
};

// The sheet's merges that meet a range, in list order, found by 64-row band of
// the range, so a lookup does not scan every merge.
class MergeIndex {
public:
    MergeIndex(const Sheet& sheet, const RangeRef& range);
    // The first merge in list order that holds the cell, clipped; none outside every merge.
    const MergeSpan* at(std::uint32_t row, std::uint32_t col) const noexcept;

private:
    std::uint32_t first_row_;
    std::vector<MergeSpan> spans_;
    std::vector<std::vector<std::uint32_t>> bands_;  // positions in spans_, ascending
};

// ` rowspan="{}" colspan="{}"` of an anchor.
std::string span_attributes(const MergeSpan& span);

// Walks the written cells of a range: row_start(row) for each shown row, then
// cell(row, col, span) for each cell that opens a <td> (span null outside a
// merge), then row_end(). Stops as soon as a call gives false, and gives false then.
template <class RowStart, class CellFn, class RowEnd>
bool walk(const Sheet& sheet, const RangeRef& range, RowStart&& row_start, CellFn&& cell, RowEnd&& row_end) {
    const MergeIndex merges(sheet, range);
    for (std::uint32_t row = range.start.row;; ++row) {
        if (!sheet.is_row_hidden(row)) {
            if (!row_start(row)) return false;
            for (std::uint32_t col = range.start.col;; ++col) {
                const MergeSpan* span = merges.at(row, col);
                const bool covered = span && (row != span->anchor_row || col != span->clipped.start.col);
                if (!covered && !cell(row, col, span)) return false;
                if (col == range.end.col) break;
            }
            if (!row_end()) return false;
        }
        if (row == range.end.row) break;
    }
    return true;
}

}  // namespace orlith_engine::io::html_table
