#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

namespace orlith_xlsx::pivot {

// The pivot writer of one save. Pivot tables are not written yet: a saved workbook
// keeps their cells as plain values.
class PivotWriter {
public:
    void add_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet, write::Out& out,
                   write::Rels& sheet_rels);
    // The pivotCaches element, empty when there is no cache.
    std::string workbook_xml(write::Rels& workbook_rels);
    // The number-format codes of the pivot tables' data fields, each once.
    std::vector<std::string> number_formats(const orlith_model::workbook::Workbook& book) const;
    void finish(const orlith_model::workbook::Workbook& book, write::Out& out,
                const std::map<std::string, std::uint32_t>& format_ids) &&;
};

}  // namespace orlith_xlsx::pivot
