#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_numfmt/number_format.h"

// A cell as the user sees it. Every place that shows a cell (grid, find, copy,
// row refit, inspection, printing) goes through these, so all show it alike.
// Rows and columns are zero-based; nothing here changes the workbook.
namespace orlith_engine::display {

using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The value under the position's effective number format, with one blank
// where a repeat fill stands.
std::string value_text(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// "=" and the formula when the sheet shows formulas and protection does not hide it, else value_text.
std::string cell_text(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// What the cell editor starts with: dates and times in a form that reads back
// as the same serial, other numbers in plain digits.
std::string edit_text(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The formula producing the position's value (its own, or the covering
// spill's anchor) is hidden by the sheet's protection.
bool formula_hidden(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// Tab-separated lines of cell_text, hidden rows left out; at most 2,000,000
// cells, else the first 2,000 rows and 1,000 columns. Empty past the sheets.
std::string range_text(const Workbook& wb, std::size_t sheet, const orlith_core::addr::RangeRef& range);

// The parsed format of a code, shared by every caller in the process.
orlith_numfmt::NumberFormat parsed(std::string_view code);
// Some section of the format shows a date or a time.
bool has_date_section(const orlith_numfmt::NumberFormat& format) noexcept;

}  // namespace orlith_engine::display
