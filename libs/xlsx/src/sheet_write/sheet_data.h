#pragma once

#include <cstddef>
#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/write/out.h"
#include "prepared.h"

namespace orlith_xlsx::sheet_write {

// The sheetData element: rows and cells in file order, from one merge walk over the
// stored cells, the cell pictures, the spilled values and the header names.
void write_sheet_data(std::string& out, const orlith_model::workbook::Workbook& book, std::size_t sheet,
                      const Prepared& prepared, write::Out& ctx);

}  // namespace orlith_xlsx::sheet_write
