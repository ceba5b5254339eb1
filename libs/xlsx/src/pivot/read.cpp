#include "orlith_xlsx/pivot/read.h"

#include <algorithm>
#include <limits>

#include "table_read.h"

namespace orlith_xlsx::pivot {
namespace {

using orlith_model::features::PivotTable;

// The cache definition part of a table: its own relationship first, then its cacheId.
std::optional<std::string> cache_part(const CachesIn& caches, const xml::El& table,
                                      std::span<const package::Rel> table_rels) {
    for (const package::Rel& rel : table_rels) {
        if (rel.kind == "pivotCacheDefinition" && !rel.external) return rel.target;
    }
    const auto id = table.attr_u32("cacheId");
    const auto found = id ? caches.parts.find(*id) : caches.parts.end();
    return found != caches.parts.end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace

CachesIn CachesIn::make(const xml::El& workbook_root, std::span<const package::Rel> workbook_rels) {
    CachesIn caches;
    const xml::El* declared = workbook_root.child("pivotCaches");
    if (declared == nullptr) return caches;
    for (const xml::El& cache : declared->kids("pivotCache")) {
        const auto id = cache.attr_u32("cacheId");
        const auto rel_id = cache.attr("id");
        if (!id || !rel_id) continue;
        const auto rel = std::find_if(workbook_rels.begin(), workbook_rels.end(),
                                      [&](const package::Rel& r) { return r.id == *rel_id; });
        if (rel != workbook_rels.end()) caches.parts.insert_or_assign(*id, rel->target);
    }
    return caches;
}

orlith_core::Result<std::vector<PivotTable>, IoError> read_pivots(read::Ctx& ctx, CachesIn& caches,
                                                                  std::string_view sheet_part,
                                                                  std::string_view sheet_name) {
    auto sheet_rels = ctx.pkg.rels(sheet_part);
    if (!sheet_rels) return sheet_rels.error();
    std::vector<PivotTable> tables;
    for (const package::Rel& rel : *sheet_rels) {
        if (rel.kind != "pivotTable" || rel.external) continue;
        auto tree = ctx.optional_xml(rel.target);
        if (!tree) return tree.error();
        if (!*tree) continue;
        const xml::El& root = **tree;
        if (root.name != "pivotTableDefinition") {
            ctx.report.warn(rel.target + " is not a PivotTable definition; skipped");
            continue;
        }
        auto table_rels = ctx.pkg.rels(rel.target);
        if (!table_rels) return table_rels.error();
        const auto part = cache_part(caches, root, *table_rels);
        if (!part) {
            ctx.report.warn("PivotTable in " + rel.target + " has no cache; kept as plain cells");
            continue;
        }
        auto known = caches.read_caches.find(*part);
        if (known == caches.read_caches.end()) {
            known = caches.read_caches.emplace(*part, read_cache(ctx, *part, sheet_name)).first;
        }
        if (!known->second) continue;  // warned when the cache was first met
        if (auto table = read_table(ctx, root, *known->second, caches.next_id)) {
            if (const auto cache_id = root.attr_u32("cacheId"))
                caches.table_parts.insert_or_assign(table->id, TablePart{rel.target, *cache_id});
            tables.push_back(std::move(*table));
            if (caches.next_id != std::numeric_limits<std::uint32_t>::max()) ++caches.next_id;
        }
    }
    return tables;
}

}  // namespace orlith_xlsx::pivot
