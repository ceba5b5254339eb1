#pragma once

namespace orlith_model::workbook {
class Workbook;
}

namespace orlith_xlsx::xls {

// A formula of a format without dynamic arrays shows one value in its cell: one
// whose result could span several cells takes the first of it ("@"), as the
// program that wrote it showed, instead of spilling over its neighbours.
void keep_results_in_their_cells(orlith_model::workbook::Workbook& workbook);

}  // namespace orlith_xlsx::xls
