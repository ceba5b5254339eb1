#pragma once

#include <cstddef>
#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

namespace orlith_xlsx::sheet_write {

// One worksheet part and its relationships.
struct SheetPart {
    std::string xml;
    write::Rels rels;
};

// The sheet's part, built in one pass; shared strings, pictures and the save's flags go
// to `out`. A sheet index past the last sheet gives an empty text. Cannot fail.
SheetPart write_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet, bool selected,
                      write::Out& out);

}  // namespace orlith_xlsx::sheet_write
