#include "orlith_xlsx/sheet_write/write_sheet.h"

#include "head.h"
#include "prepared.h"
#include "sheet_data.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

// Bytes of text a stored cell usually takes, so a large sheet's buffer grows once.
constexpr std::uint64_t BYTES_PER_CELL = 48;

}  // namespace

SheetPart write_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet_index, bool selected,
                      write::Out& out) {
    SheetPart part;
    const auto* sheet = book.sheet(sheet_index);
    if (sheet == nullptr) return part;
    const Prepared prepared = prepare(*sheet);
    part.xml.reserve(4096 + sheet->cells.len() * BYTES_PER_CELL);
    write_head(part.xml, *sheet, prepared, selected, book.styles.size());
    write_sheet_data(part.xml, book, sheet_index, prepared, out);
    write_tail(part.xml, book, sheet_index, prepared, part.rels, out);
    part.xml += "</worksheet>";
    return part;
}

}  // namespace orlith_xlsx::sheet_write
