/*
 * Writes pivot tables and their caches into the package along two paths. A pivot listed in
 * as_read_ has its kept parts copied, while others get a cache, records and table built from the
 * model. Table parts on both paths are only queued by add_sheet, because their number format ids
 * are known last. The calls build on each other: add_sheet fills the queues and the cache list,
 * workbook_xml and number_formats read them, and finish writes the tables and clears them.
 */
#include "orlith_xlsx/pivot/writer.h"

#include <algorithm>
#include <array>

#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/pivot/kept.h"
#include "orlith_xlsx/pivot/table_xml.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::pivot {

namespace {

constexpr std::string_view RECORDS_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheRecords+xml";
constexpr std::string_view DEFINITION_TYPE =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml";
constexpr std::string_view TABLE_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml";

constexpr std::array<std::string_view, 1> CACHE_KIND = {"pivotCacheDefinition"};

// The kept table text with each custom numFmtId it names moved to the id the written
// styles part gives that code; General and unknown codes become 0.
std::string renumbered_formats(std::string_view text, const std::map<std::uint32_t, std::string>& read_codes,
                               const std::map<std::string, std::uint32_t>& format_ids) {
    constexpr std::string_view ATTR = "numFmtId=";
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Copying is lazy: a "continue" leaves `from` alone, so an attribute that is not changed goes
    // out verbatim with the next append. With read_codes {164: "0.0%"} and format_ids {"0.0%":
    // 170}, numFmtId="164" becomes numFmtId="170". Ids that read_codes does not list, such as
    // built-in ones, stay as they are.
    for (std::size_t at = text.find(ATTR); at != std::string_view::npos; at = text.find(ATTR, at + 1)) {
        const std::size_t open = at + ATTR.size();
        if (open >= text.size() || (text[open] != '"' && text[open] != '\'')) continue;
        const std::size_t close = text.find(text[open], open + 1);
        if (close == std::string_view::npos) break;
        const auto id = xml::read_u32(text.substr(open + 1, close - open - 1));
        const auto code = id ? read_codes.find(*id) : read_codes.end();
        if (code == read_codes.end()) continue;
        const auto written = format_ids.find(code->second);
        out.append(text.substr(from, open + 1 - from));
        out += std::to_string(written != format_ids.end() ? written->second : 0);
        // The closing quote has not been copied yet, so the next append starts with it.
        from = close;
    }
    out.append(text.substr(from));
    return out;
}

// Finds the model pivot behind a queued entry by its indices. Null means that the sheet or pivot
// is out of range in this book, and callers then skip the entry. The pointer refers into the book
// and is valid only while its pivots stay in place.
const orlith_model::features::PivotTable* pivot_of(const orlith_model::workbook::Workbook& book, const Pending& entry) {
    if (entry.sheet >= book.sheets.size()) return nullptr;
    const auto& pivots = book.sheets[entry.sheet]->pivots;
    return entry.pivot < pivots.size() ? &pivots[entry.pivot] : nullptr;
}

}  // namespace

PivotWriter::PivotWriter(const orlith_model::workbook::Workbook& book) : as_read_(written_as_read(book)) {
    // The ids of all kept pivots are reserved up front, so a new pivot on an early sheet cannot
    // take the id of a kept one that is written later.
    for (const auto* table : as_read_) kept_ids_.insert(table->kept->cache_id);
}

// Gives one more than the highest id declared so far, then steps over reserved ones. With caches 1
// and 2 declared and 3 reserved by a kept pivot, the result is 4. Nothing is recorded here, so the
// caller must add the id to `caches` before asking again.
std::uint32_t PivotWriter::next_cache_id() const {
    std::uint32_t id = 1;
    for (const auto& cache : caches) id = std::max(id, cache.first + 1);
    while (kept_ids_.contains(id)) ++id;
    return id;
}

void PivotWriter::write_as_read(const orlith_model::preserved::PreservedPivot& held, write::Out& out,
                                write::Rels& sheet_rels) {
    const auto* table = kept_table_part(held);
    if (table == nullptr) return;
    // The table part waits for finish, which knows the new number format ids.
    std::vector<orlith_model::preserved::PreservedPart> others;
    // Compared by address, so exactly the table part is held back, even if another part has equal
    // content.
    for (const auto& part : held.parts.parts)
        if (&part != table) others.push_back(part);
    passthrough::write_new_parts(out, others, kept_names_);
    const std::string name = out.kept.claim(table->path);
    // The table's own new name has to be in kept_names_ before the sheet relationships are
    // attached, since they are resolved through this map from old paths to new names.
    kept_names_.insert_or_assign(package::normalize(table->path), name);
    if (!table->rels.empty()) passthrough::write_rels_part(out, name, table->rels, kept_names_);
    // Only pointers are stored, so the kept data in the book must stay alive and unmoved until
    // finish has run.
    kept_tables_.push_back(KeptTable{name, table, &held});
    passthrough::attach(sheet_rels, held.parts.rels, kept_names_);

    // Several tables may share one cache. The first one written declares it, and later ones with
    // the same cache id stop here, so the workbook lists it once.
    const bool declared = std::any_of(caches.begin(), caches.end(), [&](const auto& c) { return c.first == held.cache_id; });
    if (declared) return;
    for (const auto& rel : table->rels) {
        if (!passthrough::is_kind(rel, CACHE_KIND)) continue;
        if (auto target = passthrough::rel_target(rel, kept_names_)) caches.emplace_back(held.cache_id, *target);
        // Only the first cache relationship counts, whether or not its target could be resolved.
        return;
    }
}

void PivotWriter::add_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet, write::Out& out,
                            write::Rels& sheet_rels) {
    if (sheet >= book.sheets.size()) return;
    const auto& pivots = book.sheets[sheet]->pivots;
    for (std::size_t p = 0; p < pivots.size(); ++p) {
        // Membership goes by the pivot's address, so this must be the same book object that the
        // constructor saw, with its pivots not moved since.
        if (as_read_.contains(&pivots[p])) {
            write_as_read(*pivots[p].kept, out, sheet_rels);
            continue;
        }
        auto cache = build_cache(book, pivots[p], sheet);
        // A pivot whose cache cannot be built is left out entirely: no id is used and no part or
        // relationship is written.
        if (!cache) continue;
        const auto id = next_cache_id();
        const std::string n = std::to_string(id);
        std::optional<std::string> records_id;
        if (cache->records) {
            write::Rels rels;
            // Relationship targets are relative to the part that owns them. The records sit beside
            // the definition, so the bare file name is enough here, while the sheet and table need
            // "../".
            records_id = rels.add("pivotCacheRecords", "pivotCacheRecords" + n + ".xml");
            out.part("xl/pivotCache/_rels/pivotCacheDefinition" + n + ".xml.rels", rels.xml());
            out.part("xl/pivotCache/pivotCacheRecords" + n + ".xml", cache_records_xml(*cache), RECORDS_TYPE);
            // The records text now lives in its part; the table needs only the fields.
            cache->records.reset();
        }
        // records_id is empty when the cache has no records, so the definition is then written
        // without a relationship to them.
        out.part("xl/pivotCache/pivotCacheDefinition" + n + ".xml",
                 cache_definition_xml(*cache, book.date_system, records_id), DEFINITION_TYPE);
        caches.emplace_back(id, "pivotCache/pivotCacheDefinition" + n + ".xml");

        // Tables have their own counter, apart from cache ids: the first new table is pivotTable1
        // even if its cache got id 4.
        const std::string t = std::to_string(++tables);
        sheet_rels.add("pivotTable", "../pivotTables/pivotTable" + t + ".xml");
        write::Rels table_rels;
        table_rels.add("pivotCacheDefinition", "../pivotCache/pivotCacheDefinition" + n + ".xml");
        out.part("xl/pivotTables/_rels/pivotTable" + t + ".xml.rels", table_rels.xml());
        // The path must match the one given to the sheet relationship above, as the part itself is
        // written only in finish. The cache is moved into the entry and must not be used after
        // this.
        pending.push_back(Pending{"xl/pivotTables/pivotTable" + t + ".xml", std::move(*cache), sheet, p, id});
    }
}

// Lists kept and new caches alike, in the order they were added. It returns an empty string rather
// than an empty element when there are none. It must run after the last add_sheet and before
// finish, which empties `caches`.
std::string PivotWriter::workbook_xml(write::Rels& workbook_rels) {
    if (caches.empty()) return {};
    std::string out = "<pivotCaches>";
    for (const auto& [id, target] : caches) {
        const std::string rel = workbook_rels.add("pivotCacheDefinition", target);
        out += "<pivotCache cacheId=\"" + std::to_string(id) + "\" r:id=\"" + rel + "\"/>";
    }
    return out + "</pivotCaches>";
}

// Collects the format codes that need an id in the styles part, each once and in order of first
// use. The caller turns them into the format_ids map for finish, so this has to run once all
// sheets are added.
std::vector<std::string> PivotWriter::number_formats(const orlith_model::workbook::Workbook& book) const {
    std::vector<std::string> codes;
    const auto add = [&](const std::string& code) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    for (const KeptTable& kept : kept_tables_)
        for (const auto& [id, code] : kept.held->number_formats)
            if (code != "General") add(code);
    for (const Pending& entry : pending) {
        const auto* table = pivot_of(book, entry);
        if (table == nullptr) continue;
        for (const auto& value : table->values) {
            if (value.number_format) add(*value.number_format);
        }
    }
    return codes;
}

// Callable only on an rvalue, since it uses up the writer: paths are moved out and the queues end
// up empty. The book must be the one given to add_sheet, because entries find their pivots by
// index.
void PivotWriter::finish(const orlith_model::workbook::Workbook& book, write::Out& out,
                         const std::map<std::string, std::uint32_t>& format_ids) && {
    for (Pending& entry : pending) {
        const auto* table = pivot_of(book, entry);
        if (table == nullptr) continue;
        out.part(std::move(entry.path), table_xml(*table, entry.cache, entry.pivot, entry.cache_id, format_ids),
                 TABLE_TYPE);
    }
    for (const KeptTable& kept : kept_tables_) {
        const auto& bytes = *kept.part->data;
        // The kept text changes only in its format ids. It goes out under the name claimed in
        // write_as_read, with its original content type.
        out.part(kept.name,
                 renumbered_formats(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    kept.held->number_formats, format_ids),
                 kept.part->content_type);
    }
    pending.clear();
    caches.clear();
    kept_tables_.clear();
}

}  // namespace orlith_xlsx::pivot
