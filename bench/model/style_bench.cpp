/*
 * Times a style table through its life: interning styles, fetching them by id, rebuilding its
 * index, copying it, and writing and reading it as text. Most benchmarks start from a synthetic
 * table built before the loop, while the one for new styles fills an empty table on each pass.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_model/doc/style.h"
#include "orlith_model/style/table.h"

using namespace orlith_model::style;

namespace {

// A table the size of a large imported workbook, and one of its styles.
StyleTable imported_table(int count) {
    StyleTable table;
    for (int i = 0; i < count; ++i) {
        Style s;
        s.font.name = i % 2 ? "Arial" : "Calibri";
        s.font.size = float(8 + i % 10);
        s.fill = Fill{PatternType::Solid, Color::Rgb(std::uint32_t(i) * 2654435761u & 0xFFFFFF), Color::Auto()};
        // The number at the end makes every style distinct, since font names repeat every 2 styles
        // and sizes every 10.
        s.num_fmt = NumFmt("#,##0.00_);[Red](#,##0.00) " + std::to_string(i));
        table.intern(std::move(s));
    }
    return table;
}

void BM_InternExisting(benchmark::State& state) {
    StyleTable table = imported_table(int(state.range(0)));
    const Style existing = table.get(StyleId(state.range(0) / 2));
    for (auto _ : state) benchmark::DoNotOptimize(table.intern(existing));
}
BENCHMARK(BM_InternExisting)->Arg(100)->Arg(50000);

void BM_InternNew(benchmark::State& state) {
    std::vector<Style> fresh(4096);
    // The indent wraps after 255, but the rotation holds every i up to 4095, so no two styles are
    // equal: i = 0 and i = 256 share indent 0 and differ in rotation.
    for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i].align.indent = std::uint8_t(i), fresh[i].align.rotation = std::int16_t(i);
    for (auto _ : state) {
        // A new table on each pass keeps all 4,096 styles unseen; its construction and destruction
        // are timed too.
        StyleTable table;
        for (const Style& s : fresh) benchmark::DoNotOptimize(table.intern(s));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(fresh.size()));
}
BENCHMARK(BM_InternNew);

void BM_Get(benchmark::State& state) {
    const StyleTable table = imported_table(1000);
    StyleId id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&table.get(id));
        // 7 and 1200 share no factor, so the ids visit all of 0 to 1199 before repeating.
        id = (id + 7) % 1200;  // some ids past the end
    }
}
BENCHMARK(BM_Get);

void BM_RebuildIndex(benchmark::State& state) {
    const StyleTable table = imported_table(50000);
    for (auto _ : state) {
        // The table is made again on each pass, so the figure covers from_list as well as the
        // index rebuild.
        StyleTable read = StyleTable::from_list(table.styles());
        read.rebuild_index();
        benchmark::DoNotOptimize(read.size());
    }
}
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMillisecond);

void BM_CopyTable(benchmark::State& state) {
    const StyleTable table = imported_table(50000);
    for (auto _ : state) {
        StyleTable copy = table;
        benchmark::DoNotOptimize(copy.size());
    }
}
BENCHMARK(BM_CopyTable);

void BM_WriteTableText(benchmark::State& state) {
    const StyleTable table = imported_table(10000);
    for (auto _ : state) {
        std::string text;
        if (!orlith_core::json::to_text(table, text)) state.SkipWithError("the table did not write");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WriteTableText)->Unit(benchmark::kMillisecond);

void BM_ReadTableText(benchmark::State& state) {
    std::string text;
    // An error raised before the loop makes it run no passes, so a failed write is never timed as
    // a read.
    if (!orlith_core::json::to_text(imported_table(10000), text)) state.SkipWithError("the table did not write");
    for (auto _ : state) {
        auto table = orlith_core::json::from_text<StyleTable>(text);
        benchmark::DoNotOptimize(table.ok());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ReadTableText)->Unit(benchmark::kMillisecond);

}  // namespace
