#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_model/sheet/workbook.h"

// A chart series' data texts (references without "=", or array constants in braces)
// written as chart data elements. References carry a cache of the values their cells
// hold now, so other programs show the chart before recalculating.
namespace orlith_xlsx::chart {

// A numeric data element (val, xVal, yVal, bubbleSize): numLit for empty text or an
// array constant (items that are no number keep their index; an xVal holding a quoted
// item is a strLit, so no text point is lost, where the others may hold numbers only),
// else numRef with its cache. `sheet` holds the chart; references without a sheet name
// refer to it.
std::string num_data(std::string_view element, std::string_view text, const orlith_model::workbook::Workbook& book,
                     std::size_t sheet);

// A text data element (cat, tx): strLit for empty text or an array constant (numLit
// for one of unquoted numbers only), else strRef with its cache of the cells' texts.
std::string str_data(std::string_view element, std::string_view text, const orlith_model::workbook::Workbook& book,
                     std::size_t sheet);

// A scatter or bubble series' xVal: as num_data, but a reference to cells holding
// text is a strRef, whose cache keeps the texts.
std::string x_data(std::string_view text, const orlith_model::workbook::Workbook& book, std::size_t sheet);

// The values behind a plain reference, row by row, cut to the sheet's used range; none
// when the text is no single reference, names no sheet of the book or a span of
// sheets, misses the used range, or covers more than 100,000 cells.
std::optional<std::vector<orlith_core::value::Value>> ref_values(const orlith_model::workbook::Workbook& book,
                                                                  std::size_t sheet, std::string_view text);

}  // namespace orlith_xlsx::chart
