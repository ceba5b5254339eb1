#pragma once

#include <set>
#include <string>
#include <string_view>

#include "fail.h"
#include "orlith_core/utf8.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_fuzz {

// What every importer promises of the workbook it gives: at least one sheet, names unique
// ignoring ASCII case, and cells and merged ranges on the sheet.
inline void check_imported(const orlith_model::workbook::Workbook& book, std::string_view input) {
    using orlith_model::sheet::COL_COUNT;
    using orlith_model::sheet::ROW_COUNT;
    if (book.sheets.empty()) fail("a workbook without sheets", input);
    std::set<std::string> names;
    for (const auto& sheet : book.sheets) {
        if (!names.insert(orlith_core::utf8::ascii_lowercase(sheet->name)).second) {
            fail("two sheets named " + sheet->name, input);
        }
        if (const auto used = sheet->used_range(); used && (used->end.row >= ROW_COUNT || used->end.col >= COL_COUNT)) {
            fail("a cell past the sheet", input);
        }
        for (const auto& merge : sheet->merges) {
            if (merge.end.row >= ROW_COUNT || merge.end.col >= COL_COUNT || merge.start.row > merge.end.row ||
                merge.start.col > merge.end.col) {
                fail("a merged range off the sheet", input);
            }
        }
    }
}

}  // namespace orlith_fuzz
