#pragma once

#include "orlith_model/sheet/workbook.h"

namespace orlith_bench {

// Fills the first sheet with 100,000 rows × 10 columns of numbers and texts, a fill
// every 7th row and a bottom border every 11th: the grid's million-cell workbook.
void fill_million_cells(orlith_model::workbook::Workbook& book);

}  // namespace orlith_bench
