#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_model/features/autofilter.h"
#include "orlith_model/features/protection.h"
#include "orlith_xlsx/write/out.h"

namespace orlith_model::sheet {
class Sheet;
}

// Range lists, filters and validation formulas, shared by the sheet and table writers.
namespace orlith_xlsx::sheet_write {

// The ranges' A1 texts joined by single blanks.
std::string sqref(std::span<const orlith_core::addr::RangeRef> ranges);

// The protectedRanges element; empty text when no editable range has a range.
std::string protected_ranges_xml(std::span<const orlith_model::features::EditRange> ranges);

// The autoFilter element; colour criteria register their differential formats in `out`.
std::string autofilter_xml(const orlith_core::addr::RangeRef& range,
                           const orlith_model::features::ColumnCriteria& criteria, write::Out& out);

// The range of the sheet's own filter element: none without a filter, or where the
// filter shares a cell with a table, whose own filter stands for it.
std::optional<orlith_core::addr::RangeRef> sheet_filter_range(const orlith_model::sheet::Sheet& sheet);

// A validation formula as element text: a quoted list as it is, anything else in the
// file's formula form.
std::string validation_formula(std::string_view text);

}  // namespace orlith_xlsx::sheet_write
