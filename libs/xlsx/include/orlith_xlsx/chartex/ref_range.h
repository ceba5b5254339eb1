#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_xlsx::chartex {

// The sheet and rectangle a reference text covers.
struct SheetRange {
    std::size_t sheet = 0;
    orlith_core::addr::RangeRef range;  // ordered; whole rows and columns span the sheet
};

// The text as one plain reference: a cell, rectangle, whole rows or whole columns, on
// `sheet` unless it names one of the book's sheets (ASCII case ignored). None for any
// other formula, a span of sheets, an unknown sheet or text that does not parse.
std::optional<SheetRange> ref_range(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                                    std::string_view text);

}  // namespace orlith_xlsx::chartex
