#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/passthrough/kept_parts.h"
#include "orlith_xlsx/pivot/cache.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

namespace orlith_xlsx::pivot {

// A pivot table whose cache is written and whose table part is still to come.
struct Pending {
    std::string path;  // "xl/pivotTables/pivotTable3.xml"
    Cache cache;
    std::size_t sheet = 0;
    std::size_t pivot = 0;  // position in the sheet's pivot list
    std::uint32_t cache_id = 0;
};

// The pivot writer of one save. Every pivot table gets a cache of its own, rebuilt from
// its source cells and marked to refresh on load; a table whose source does not resolve
// goes back as the parts it was read from when it can (written_as_read), else it is left
// out and its report stays as plain cells. Calls come in this order: add_sheet per
// worksheet, workbook_xml, number_formats, finish.
class PivotWriter {
public:
    explicit PivotWriter(const orlith_model::workbook::Workbook& book);

    // Writes the caches of the sheet's pivot tables and relates the sheet to their tables.
    void add_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet, write::Out& out,
                   write::Rels& sheet_rels);
    // The pivotCaches element, empty when there is no cache.
    std::string workbook_xml(write::Rels& workbook_rels);
    // The number-format codes of the pivot tables' values, each once.
    std::vector<std::string> number_formats(const orlith_model::workbook::Workbook& book) const;
    // The table parts; `format_ids` gives each code its numFmtId.
    void finish(const orlith_model::workbook::Workbook& book, write::Out& out,
                const std::map<std::string, std::uint32_t>& format_ids) &&;

    std::vector<std::pair<std::uint32_t, std::string>> caches;  // cache id, target from the workbook part
    std::vector<Pending> pending;
    std::uint32_t tables = 0;  // the number of the last table part

private:
    // A kept table part, written by finish.
    struct KeptTable {
        std::string name;
        const orlith_model::preserved::PreservedPart* part = nullptr;
        const orlith_model::preserved::PreservedPivot* held = nullptr;
    };

    void write_as_read(const orlith_model::preserved::PreservedPivot& held, write::Out& out,
                       write::Rels& sheet_rels);
    std::uint32_t next_cache_id() const;

    std::unordered_set<const orlith_model::features::PivotTable*> as_read_;
    std::unordered_set<std::uint32_t> kept_ids_;  // named by parts written as read
    passthrough::PartNames kept_names_;
    std::vector<KeptTable> kept_tables_;
};

}  // namespace orlith_xlsx::pivot
