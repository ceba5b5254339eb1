#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::edit {

// Ranges of one sheet that share their rows (or else their columns) slid
// together, in position order, into one gap-free block on a copy of the
// workbook: the block holds the values the cells show with their own styles,
// their in-cell pictures, comments, merged areas inside one range and the line
// records along the sliding direction. Only the source sheet is copied. None
// when the ranges share neither, two neighbours meet, the block would leave
// the sheet or there is no such sheet.
std::optional<std::pair<orlith_model::workbook::Workbook, orlith_core::addr::RangeRef>> slide_together(
    const orlith_model::workbook::Workbook& book, std::size_t sheet,
    std::span<const orlith_core::addr::RangeRef> ranges);

}  // namespace orlith_engine::cmd::edit
