// Pivot parts at scale: a cache of 16,384 fields with 1,000 shared items each (16.4
// million items, about 250 MB of XML), and 100 tables on one cache of 200,000 items,
// read through one cache index so the cache part is parsed once.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/pivot/cache_read.h"
#include "orlith_xlsx/pivot/read.h"
#include "orlith_xlsx/read/ctx.h"
#include "resident.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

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
    std::string shared = "<sharedItems>";
    for (std::size_t i = 0; i < items; ++i) shared += R"(<s v="I)" + std::to_string(i) + R"("/>)";
    shared += "</sharedItems></cacheField>";
    xml.reserve(xml.size() + fields * (shared.size() + 32));
    for (std::size_t f = 0; f < fields; ++f) xml += R"(<cacheField name="F)" + std::to_string(f) + R"(">)" + shared;
    return xml + "</cacheFields></pivotCacheDefinition>";
}

std::optional<orlith_xlsx::read::Ctx> context(const std::vector<std::uint8_t>& bytes) {
    auto package = orlith_xlsx::package::Package::open(bytes);
    if (!package) return std::nullopt;
    return std::optional<orlith_xlsx::read::Ctx>(std::in_place, std::move(*package));
}

void BM_CacheOf16384FieldsBy1000Items(benchmark::State& state) {
    static const std::vector<std::uint8_t> bytes = zipped({{"c.xml", cache_xml(16'384, 1'000)}});
    std::size_t labels = 0;
    long peak_kib = 0;
    for (auto _ : state) {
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
        for (const auto& field : cache->fields) labels += field.labels().size();
        peak_kib = orlith_bench::status_kib("VmHWM");
    }
    state.counters["labels"] = double(labels);
    state.counters["peak_MiB"] = double(peak_kib) / 1024.0;
}
BENCHMARK(BM_CacheOf16384FieldsBy1000Items)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HundredTablesOnOneCache(benchmark::State& state) {
    constexpr std::size_t TABLES = 100;
    Parts parts = {{"c.xml", cache_xml(20, 10'000)}};
    const std::size_t cache_bytes = parts[0].second.size();
    std::string sheet_rels = "<Relationships>";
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
        orlith_xlsx::pivot::CachesIn caches;
        auto read = orlith_xlsx::pivot::read_pivots(*ctx, caches, "s.xml", "Data");
        if (!read) {
            state.SkipWithError(read.error().display().c_str());
            break;
        }
        tables = read->size();
        read_bytes = ctx->pkg.read_total();
    }
    state.counters["tables"] = double(tables);
    // Bytes inflated per read against the cache part alone: below 2 when the cache is parsed once.
    state.counters["bytes_per_cache"] = double(read_bytes) / double(cache_bytes);
}
BENCHMARK(BM_HundredTablesOnOneCache)->Unit(benchmark::kMillisecond);

}  // namespace
