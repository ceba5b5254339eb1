#include "orlith_xlsx/pivot/writer.h"

#include <algorithm>

#include "orlith_xlsx/pivot/table_xml.h"

namespace orlith_xlsx::pivot {

namespace {

constexpr std::string_view RECORDS_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheRecords+xml";
constexpr std::string_view DEFINITION_TYPE =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml";
constexpr std::string_view TABLE_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml";

const orlith_model::features::PivotTable* pivot_of(const orlith_model::workbook::Workbook& book, const Pending& entry) {
    if (entry.sheet >= book.sheets.size()) return nullptr;
    const auto& pivots = book.sheets[entry.sheet]->pivots;
    return entry.pivot < pivots.size() ? &pivots[entry.pivot] : nullptr;
}

}  // namespace

void PivotWriter::add_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet, write::Out& out,
                            write::Rels& sheet_rels) {
    if (sheet >= book.sheets.size()) return;
    const auto& pivots = book.sheets[sheet]->pivots;
    for (std::size_t p = 0; p < pivots.size(); ++p) {
        auto cache = build_cache(book, pivots[p], sheet);
        if (!cache) continue;
        const auto id = static_cast<std::uint32_t>(caches.size() + 1);
        const std::string n = std::to_string(id);
        std::optional<std::string> records_id;
        if (cache->records) {
            write::Rels rels;
            records_id = rels.add("pivotCacheRecords", "pivotCacheRecords" + n + ".xml");
            out.part("xl/pivotCache/_rels/pivotCacheDefinition" + n + ".xml.rels", rels.xml());
            out.part("xl/pivotCache/pivotCacheRecords" + n + ".xml", cache_records_xml(*cache), RECORDS_TYPE);
            // The records text now lives in its part; the table needs only the fields.
            cache->records.reset();
        }
        out.part("xl/pivotCache/pivotCacheDefinition" + n + ".xml",
                 cache_definition_xml(*cache, book.date_system, records_id), DEFINITION_TYPE);
        caches.emplace_back(id, "pivotCache/pivotCacheDefinition" + n + ".xml");

        const std::string t = std::to_string(++tables);
        sheet_rels.add("pivotTable", "../pivotTables/pivotTable" + t + ".xml");
        write::Rels table_rels;
        table_rels.add("pivotCacheDefinition", "../pivotCache/pivotCacheDefinition" + n + ".xml");
        out.part("xl/pivotTables/_rels/pivotTable" + t + ".xml.rels", table_rels.xml());
        pending.push_back(Pending{"xl/pivotTables/pivotTable" + t + ".xml", std::move(*cache), sheet, p, id});
    }
}

std::string PivotWriter::workbook_xml(write::Rels& workbook_rels) {
    if (caches.empty()) return {};
    std::string out = "<pivotCaches>";
    for (const auto& [id, target] : caches) {
        const std::string rel = workbook_rels.add("pivotCacheDefinition", target);
        out += "<pivotCache cacheId=\"" + std::to_string(id) + "\" r:id=\"" + rel + "\"/>";
    }
    return out + "</pivotCaches>";
}

std::vector<std::string> PivotWriter::number_formats(const orlith_model::workbook::Workbook& book) const {
    std::vector<std::string> codes;
    for (const Pending& entry : pending) {
        const auto* table = pivot_of(book, entry);
        if (table == nullptr) continue;
        for (const auto& value : table->values) {
            if (value.number_format && std::find(codes.begin(), codes.end(), *value.number_format) == codes.end())
                codes.push_back(*value.number_format);
        }
    }
    return codes;
}

void PivotWriter::finish(const orlith_model::workbook::Workbook& book, write::Out& out,
                         const std::map<std::string, std::uint32_t>& format_ids) && {
    for (Pending& entry : pending) {
        const auto* table = pivot_of(book, entry);
        if (table == nullptr) continue;
        out.part(std::move(entry.path), table_xml(*table, entry.cache, entry.pivot, entry.cache_id, format_ids),
                 TABLE_TYPE);
    }
    pending.clear();
    caches.clear();
}

}  // namespace orlith_xlsx::pivot
