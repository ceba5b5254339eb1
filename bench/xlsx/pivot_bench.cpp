// Pivot parts at scale: a cache of 16,384 fields with 1,000 shared items each (16.4
// million items, about 250 MB of XML), and 100 tables on one cache of 200,000 items,
// read through one cache index so the cache part is parsed once. Caches built at save
// time from 1,000,000 source cells, and a source named through four defined names. A
// save of a workbook with a pivot table over those cells, and the table part of a field
// with 100,000 items.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/pivot/cache.h"
#include "orlith_xlsx/pivot/cache_read.h"
#include "orlith_xlsx/pivot/read.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/pivot/source.h"
#include "orlith_xlsx/pivot/table_xml.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "resident.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// The archive may borrow the texts until finish, so temporaries passed in by a caller are fine:
// they live to the end of the full expression that holds this call.
std::vector<std::uint8_t> zipped(const Parts& parts) {
    auto zip = orlith_xlsx::package::ZipOut::make();
    for (const auto& [name, text] : parts) (void)zip.add(name, text);
    auto bytes = std::move(zip).finish();
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>();
}

// Fields F0 … with the text items I0 … each, over the sheet Data.
std::string cache_xml(std::size_t fields, std::size_t items) {
    std::string xml = R"(<pivotCacheDefinition><cacheSource type="worksheet"><worksheetSource ref="A1:XFD1001" )"
                      R"(sheet="Data"/></cacheSource><cacheFields count=")" + std::to_string(fields) + R"(">)";
    // The item list is the same for each field, so it is built once and appended per field. It
    // ends with the closing cacheField tag, which pairs with the opening tag written in the loop
    // below.
    std::string shared = "<sharedItems>";
    for (std::size_t i = 0; i < items; ++i) shared += R"(<s v="I)" + std::to_string(i) + R"("/>)";
    shared += "</sharedItems></cacheField>";
    // Reserves the full length up front so that a text of hundreds of megabytes is not copied as
    // it grows. The 32 bytes per field cover the opening tag, which for F16383 takes 26.
    xml.reserve(xml.size() + fields * (shared.size() + 32));
    for (std::size_t f = 0; f < fields; ++f) xml += R"(<cacheField name="F)" + std::to_string(f) + R"(">)" + shared;
    return xml + "</cacheFields></pivotCacheDefinition>";
}

std::optional<orlith_xlsx::read::Ctx> context(const std::vector<std::uint8_t>& bytes) {
    auto package = orlith_xlsx::package::Package::open(bytes);
    if (!package) return std::nullopt;
    // The Ctx is built directly inside the optional from the moved package. A package that cannot
    // be opened gives nullopt, which the callers report as "no package".
    return std::optional<orlith_xlsx::read::Ctx>(std::in_place, std::move(*package));
}

void BM_CacheOf16384FieldsBy1000Items(benchmark::State& state) {
    // Static because the library may enter this function more than once, and building and
    // deflating this XML is costly.
    static const std::vector<std::uint8_t> bytes = zipped({{"c.xml", cache_xml(16'384, 1'000)}});
    std::size_t labels = 0;
    long peak_kib = 0;
    for (auto _ : state) {
        // Resets the peak before each read, so the figure taken at the end of the pass belongs to
        // that pass and not to the setup, whose XML was far larger than the archive.
        orlith_bench::reset_peak();
        auto ctx = context(bytes);
        if (!ctx) {
            state.SkipWithError("no package");
            break;
        }
        const auto cache = orlith_xlsx::pivot::read_cache(*ctx, "c.xml", "Data");
        if (!cache) {
            state.SkipWithError("no cache");
            break;
        }
        labels = 0;
        // Walks all fields to add up their labels; one label per shared item would give 16,384 ×
        // 1,000 = 16,384,000.
        for (const auto& field : cache->fields) labels += field.labels().size();
        // VmHWM is the peak resident size Linux keeps for a process, in KiB. Later iterations
        // overwrite it, so the last pass is the one reported.
        peak_kib = orlith_bench::status_kib("VmHWM");
    }
    state.counters["labels"] = double(labels);
    state.counters["peak_MiB"] = double(peak_kib) / 1024.0;
}
// Three passes are fixed, as each one parses the whole cache.
BENCHMARK(BM_CacheOf16384FieldsBy1000Items)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HundredTablesOnOneCache(benchmark::State& state) {
    constexpr std::size_t TABLES = 100;
    // 20 fields of 10,000 items give the 200,000 items.
    Parts parts = {{"c.xml", cache_xml(20, 10'000)}};
    // The uncompressed length, noted here as the yardstick for the bytes read later.
    const std::size_t cache_bytes = parts[0].second.size();
    std::string sheet_rels = "<Relationships>";
    // Each table gets three pieces: a relationship from the sheet, its own part, and a
    // relationships part leading to the cache. For i = 7 these are r7, t7.xml and
    // _rels/t7.xml.rels. All hundred end at the same c.xml, which is what makes sharing possible.
    for (std::size_t i = 0; i < TABLES; ++i) {
        const std::string name = "t" + std::to_string(i) + ".xml";
        sheet_rels += R"(<Relationship Id="r)" + std::to_string(i) + R"(" Type="urn:t/pivotTable" Target=")" + name + R"("/>)";
        parts.emplace_back(name, R"(<pivotTableDefinition><location ref="A3:C20"/><rowFields><field x="0"/></rowFields>)"
                                 R"(<colFields><field x="1"/></colFields><dataFields><dataField fld="2"/></dataFields>)"
                                 R"(</pivotTableDefinition>)");
        parts.emplace_back("_rels/" + name + ".rels",
                           R"(<Relationships><Relationship Id="c" Type="urn:t/pivotCacheDefinition" Target="c.xml"/>)"
                           R"(</Relationships>)");
    }
    parts.emplace_back("s.xml", "<worksheet/>");
    parts.emplace_back("_rels/s.xml.rels", sheet_rels + "</Relationships>");
    const auto bytes = zipped(parts);

    std::size_t tables = 0;
    std::uint64_t read_bytes = 0;
    for (auto _ : state) {
        auto ctx = context(bytes);
        if (!ctx) {
            state.SkipWithError("no package");
            break;
        }
        // Made anew in each iteration, next to a new context, so each pass has to parse the cache
        // for its first table. Moved out of the loop, it could carry a parsed cache into later
        // passes and hide that cost.
        orlith_xlsx::pivot::CachesIn caches;
        auto read = orlith_xlsx::pivot::read_pivots(*ctx, caches, "s.xml", "Data");
        if (!read) {
            state.SkipWithError(read.error().display().c_str());
            break;
        }
        tables = read->size();
        // The context was opened in this pass, so the total covers one read of the sheet, its
        // tables and the cache.
        read_bytes = ctx->pkg.read_total();
    }
    state.counters["tables"] = double(tables);
    // Bytes inflated per read against the cache part alone: below 2 when the cache is parsed once.
    state.counters["bytes_per_cache"] = double(read_bytes) / double(cache_bytes);
}
BENCHMARK(BM_HundredTablesOnOneCache)->Unit(benchmark::kMillisecond);

using orlith_core::value::Value;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotSort;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// 50,000 rows of 20 columns under a header row: five texts of 1,000 distinct values
// each, a date over two years, fourteen numbers with fractions.
const Workbook& sales_book() {
    // Built once and shared by the cache and save benchmarks. It is const, so a benchmark that
    // needs to change it has to take a copy.
    static const Workbook book = [] {
        constexpr std::uint32_t ROWS = 50'000;
        constexpr std::uint32_t COLS = 20;
        Workbook made = Workbook::make();
        auto& sheet = *made.sheet_mut(0);
        std::vector<Value> words;
        for (int i = 0; i < 1'000; ++i) words.push_back(Value::from("Item " + std::to_string(i)));
        // The header texts C0 to C19 are the names by which the pivot fields below find their
        // columns, so the two must change together.
        for (std::uint32_t c = 0; c < COLS; ++c) sheet.set_value(0, c, Value::from("C" + std::to_string(c)));
        for (std::uint32_t r = 1; r <= ROWS; ++r) {
            // Each column steps through the words at its own stride, from 7 to 11. Row 1 takes
            // words 7, 8, 9, 10 and 11, row 2 takes 14, 16, 18, 20 and 22, and the remainder wraps
            // the index back into the list.
            for (std::uint32_t c = 0; c < 5; ++c) sheet.set_value(r, c, words[(r * (c + 7)) % words.size()]);
            // Serial day numbers from 45,292 to 46,022, 731 different days in turn; row 731 is the
            // first to land on 45,292.
            sheet.set_value(r, 5, Value::number(45'292 + r % 731));
            // Row 1 of column 6 holds 6.25. Each fourth row has a whole number, the others a
            // fraction.
            for (std::uint32_t c = 6; c < COLS; ++c) sheet.set_value(r, c, Value::number(r * 0.25 + c));
        }
        return made;
    }();
    return book;
}

void BM_BuildCacheOf1000000Cells(benchmark::State& state) {
    const Workbook& book = sales_book();
    orlith_model::features::PivotTable table;
    // Row 50,001 is the last data row once the header in row 1 is counted, and T is the twentieth
    // column. The range has to follow ROWS and COLS in sales_book.
    table.source = "Sheet1!$A$1:$T$50001";
    for (const char* column : {"C0", "C1", "C2"}) table.rows.push_back(PivotField{column, PivotSort::Asc, PivotDateGroup::None, {}});
    // C5 is the date column, so it is the one that can be grouped by months.
    table.columns.push_back(PivotField{"C5", PivotSort::Asc, PivotDateGroup::Months, {}});
    std::size_t records = 0;
    for (auto _ : state) {
        const auto cache = orlith_xlsx::pivot::build_cache(book, table, 0);
        // A cache without records also ends the run, since writing the records is part of what is
        // being timed and the counter below needs them.
        if (!cache || !cache->records) {
            state.SkipWithError("no cache or no records");
            break;
        }
        records = cache->records->size();
    }
    state.counters["records_MB"] = double(records) / 1e6;
}
BENCHMARK(BM_BuildCacheOf1000000Cells)->Unit(benchmark::kMillisecond);

void BM_ResolveNameChainFourDeep(benchmark::State& state) {
    Workbook book = Workbook::make();
    // Source leads to Hop_b, Hop_c and Hop_d in turn, and only the last holds a range, so
    // resolving takes four name lookups. The names are stored without the leading equals sign that
    // the source text below carries.
    book.names.push_back(DefinedName{"Source", std::nullopt, "Hop_b", "", false});
    book.names.push_back(DefinedName{"Hop_b", std::nullopt, "Hop_c", "", false});
    book.names.push_back(DefinedName{"Hop_c", std::nullopt, "Hop_d", "", false});
    book.names.push_back(DefinedName{"Hop_d", std::nullopt, "Sheet1!$A$1:$T$50001", "", false});
    for (auto _ : state) {
        auto resolved = orlith_xlsx::pivot::resolve_source(book, "=Source", 0);
        benchmark::DoNotOptimize(resolved);
    }
}
BENCHMARK(BM_ResolveNameChainFourDeep)->Unit(benchmark::kMicrosecond);

// The whole save: the sheet's cells, the cache built with its records, every part deflated.
void BM_SaveWorkbookWithPivotOver1000000Cells(benchmark::State& state) {
    // A copy, so that adding the pivot does not change the shared book used by the cache
    // benchmark.
    Workbook book = sales_book();
    orlith_model::features::PivotTable table;
    table.source = "Sheet1!$A$1:$T$50001";
    table.anchor = orlith_core::addr::CellRef{0, 22};
    table.rows = {PivotField{"C0", PivotSort::Asc, PivotDateGroup::None, {}}};
    table.columns = {PivotField{"C5", PivotSort::Asc, PivotDateGroup::Months, {}}};
    // Sums C6, the first of the number columns, and gives the values a percent format of their
    // own.
    table.values = {orlith_model::features::PivotValue{"C6", orlith_model::features::PivotFunc::Sum, "", {}, "0.0%"}};
    // Attached before the loop: each save starts from the same book and has to build the pivot's
    // cache again from the cells.
    book.sheet_mut(0)->pivots = {table};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto saved = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::Xlsx);
        if (!saved) {
            state.SkipWithError("save failed");
            break;
        }
        bytes = saved->size();
    }
    state.counters["package_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_SaveWorkbookWithPivotOver1000000Cells)->Unit(benchmark::kMillisecond)->Iterations(3);

// A row field of 100,000 text items, half of them hidden by a filter.
void BM_TablePartOfAFieldWith100000Items(benchmark::State& state) {
    constexpr std::size_t ITEMS = 100'000;
    // The cache is filled in by hand instead of by build_cache, so the timing covers only the
    // writing of the table part.
    orlith_xlsx::pivot::Cache cache;
    orlith_xlsx::pivot::CField field;
    field.name = "Item";
    field.source_col = 0;
    field.write_items = true;
    std::vector<std::string> selected;
    for (std::size_t i = 0; i < ITEMS; ++i) {
        field.items.push_back(Value::from("Item " + std::to_string(i)));
        // The even items are picked, so 50,000 stay visible and the odd ones are hidden. The picks
        // are in lower case while the items keep their capital, as in "item 4" against "Item 4",
        // so matching them takes a comparison that ignores case.
        if (i % 2 == 0) selected.push_back("item " + std::to_string(i));
    }
    // The field is moved into the cache with its 100,000 items and must not be used after this.
    cache.fields.push_back(std::move(field));
    // The single entry refers to the only field, at index 0.
    cache.axis_map = {0};
    orlith_model::features::PivotTable table;
    table.rows = {PivotField{"Item", PivotSort::Asc, PivotDateGroup::None, {}}};
    table.filters = {orlith_model::features::PivotFilter{"Item", selected}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = orlith_xlsx::pivot::table_xml(table, cache, 0, 1, {});
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["part_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_TablePartOfAFieldWith100000Items)->Unit(benchmark::kMillisecond);

}  // namespace
