/*
 * Splits cell ranges into the row blocks that a filter leaves showing, keeping each range's
 * columns and the order of the ranges.
 */
#include "orlith_engine/cmd/shown_rows.h"

#include <algorithm>
#include <cstdint>

#include "orlith_model/sheet/sheet.h"

namespace orlith_engine::cmd {

using orlith_core::addr::RangeRef;

std::vector<RangeRef> unfiltered_parts(const orlith_model::sheet::Sheet& sheet, std::span<const RangeRef> ranges) {
    std::vector<RangeRef> parts;
    for (const RangeRef& range : ranges) {
        const std::uint32_t first = std::min(range.start.row, range.end.row);
        const std::uint32_t last = std::max(range.start.row, range.end.row);
        const std::uint32_t left = std::min(range.start.col, range.end.col);
        const std::uint32_t right = std::max(range.start.col, range.end.col);
        std::uint32_t from = first;
        // Only rows with a record can be hidden: the walk goes by the records.
        for (auto it = sheet.rows->lower_bound(first); it != sheet.rows->end() && it->first <= last; ++it) {
            if (!sheet.is_row_filtered(it->first)) continue;
            // Neighbouring filtered rows give no empty block, and row 0 is never lowered by one.
            // For rows 2 to 10 with 4, 5 and 8 filtered, the blocks are 2-3, 6-7 and 9-10.
            if (it->first > from) parts.push_back({{from, left}, {it->first - 1, right}});
            from = it->first + 1;
        }
        if (from <= last) parts.push_back({{from, left}, {last, right}});
    }
    return parts;
}

}  // namespace orlith_engine::cmd
