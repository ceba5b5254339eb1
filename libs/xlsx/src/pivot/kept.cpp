#include "orlith_xlsx/pivot/kept.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>

#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/pivot/cache.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/tables/builtin_formats.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::pivot {
namespace {

using orlith_model::features::PivotTable;
using orlith_model::preserved::PreservedPivot;
using orlith_model::preserved::PreservedRel;

constexpr std::array<std::string_view, 3> PIVOT_KINDS = {"pivotTable", "pivotCacheDefinition", "pivotCacheRecords"};

// The custom number formats the table part names (numFmtId → code, "General" when the
// styles part lacks it); none when it names differential formats, whose ids the save
// cannot carry over.
std::optional<std::map<std::uint32_t, std::string>> style_references(const read::Ctx& ctx,
                                                                      const orlith_model::preserved::PreservedPart& part) {
    const auto root = xml::parse(std::string_view(reinterpret_cast<const char*>(part.data->data()), part.data->size()));
    if (!root) return std::nullopt;
    std::map<std::uint32_t, std::string> formats;
    std::vector<const xml::El*> pending{&*root};
    while (!pending.empty()) {
        const xml::El* el = pending.back();
        pending.pop_back();
        if (el->attr("dxfId")) return std::nullopt;
        if (const auto id = el->attr_u32("numFmtId"); id && !tables::builtin_format(*id)) {
            const auto code = ctx.num_fmts.find(*id);
            formats.insert_or_assign(*id, code != ctx.num_fmts.end() ? code->second.str() : std::string("General"));
        }
        for (const xml::El& kid : el->children) pending.push_back(&kid);
    }
    return formats;
}

std::shared_ptr<const PreservedPivot> keep_one(read::Ctx& ctx, passthrough::KeptReader& kept, const TablePart& from,
                                               const PivotTable& table) {
    PreservedPivot held;
    const PreservedRel to_table{"", std::string(write::uri::RELATIONSHIPS) + "/pivotTable", from.path, false};
    // Each table carries its own copy of a shared cache's parts; the writer declares one cache per id.
    passthrough::SeenSet seen;
    if (!kept.keep_through(ctx, held.parts, std::span(&to_table, 1), seen, PIVOT_KINDS)) return nullptr;
    const auto* table_part = kept_table_part(held);
    auto formats = table_part ? style_references(ctx, *table_part) : std::nullopt;
    if (!formats) return nullptr;
    held.as_read = table;
    held.cache_id = from.cache_id;
    held.number_formats = std::move(*formats);
    return std::make_shared<const PreservedPivot>(std::move(held));
}

}  // namespace

void keep_unwritable(read::Ctx& ctx, passthrough::KeptReader& kept, const CachesIn& caches,
                     orlith_model::workbook::Workbook& book) {
    if (!kept.enabled) return;
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        auto& pivots = book.sheet_mut(s)->pivots;
        for (PivotTable& table : pivots) {
            const auto from = caches.table_parts.find(table.id);
            if (from == caches.table_parts.end() || !unwritable_reason(book, table, s)) continue;
            table.kept = keep_one(ctx, kept, from->second, table);
        }
    }
}

const orlith_model::preserved::PreservedPart* kept_table_part(const PreservedPivot& held) {
    if (held.parts.rels.empty()) return nullptr;
    const std::string key = package::normalize(held.parts.rels.front().target);
    for (const auto& part : held.parts.parts)
        if (package::normalize(part.path) == key) return &part;
    return nullptr;
}

std::unordered_set<const PivotTable*> written_as_read(const orlith_model::workbook::Workbook& book) {
    std::unordered_set<const PreservedPivot*> used;
    std::unordered_set<const PivotTable*> out;
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        for (const PivotTable& table : book.sheets[s]->pivots) {
            if (!table.kept || !unwritable_reason(book, table, s)) continue;
            PivotTable bare = table;
            bare.kept.reset();
            if (bare == table.kept->as_read && used.insert(table.kept.get()).second) out.insert(&table);
        }
    }
    return out;
}

}  // namespace orlith_xlsx::pivot
