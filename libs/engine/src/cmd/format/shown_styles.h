#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_engine::cmd::format {

// Calls visit(row, col, style) for every position of `range`, row by row, with
// the style it shows: a stored cell's own, else its row's format, else its
// column's, else 0. The stored cells come from one walk of the store, so the
// sheet must not change before the walk ends.
template <class Visit>
void for_each_shown_style(const orlith_model::sheet::Sheet& sheet, const orlith_core::addr::RangeRef& range,
                          Visit&& visit) {
    using orlith_model::style::StyleId;
    std::vector<StyleId> col_styles(range.end.col - range.start.col + 1, 0);
    for (auto it = sheet.cols->lower_bound(range.start.col); it != sheet.cols->end() && it->first <= range.end.col;
         ++it)
        col_styles[it->first - range.start.col] = it->second.style.value_or(0);

    auto row_record = sheet.rows->lower_bound(range.start.row);
    const auto stored = sheet.cells.iter_range(range);
    auto next = stored.begin();
    for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) {
        while (row_record != sheet.rows->end() && row_record->first < row) ++row_record;
        const bool has_record = row_record != sheet.rows->end() && row_record->first == row;
        const bool by_row = has_record && row_record->second.style.has_value();
        const StyleId row_style = by_row ? *row_record->second.style : 0;
        for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
            StyleId shown = by_row ? row_style : col_styles[col - range.start.col];
            if (next != std::default_sentinel && (*next).pos == orlith_core::addr::CellRef{row, col}) {
                shown = (*next).cell.style;
                ++next;
            }
            visit(row, col, shown);
        }
    }
}

}  // namespace orlith_engine::cmd::format
