/*
 * Times walking a whole column cell by cell and recognising a cell address at the start of a word.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "orlith_core/addr.h"

using namespace orlith_core::addr;

static void BM_IterWholeColumn(benchmark::State& state) {
    const RangeRef column = *RangeRef::parse("C:C");
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (CellRef c : column.iter()) sum += c.row + c.col;
        benchmark::DoNotOptimize(sum);
    }
    // MAX_ROW is a zero-based index, so the number of rows visited is one more.
    state.SetItemsProcessed(state.iterations() * (MAX_ROW + 1));
}
BENCHMARK(BM_IterWholeColumn)->Unit(benchmark::kMillisecond);

static void BM_ParseA1Prefix(benchmark::State& state) {
    // LOG10 is a valid cell address as well as a function name, since column LOG comes before XFD.
    const char* words[] = {"A1", "$B$3", "XFD1048576", "LOG10", "SUM", "Total"};
    for (auto _ : state) {
        for (const char* w : words) benchmark::DoNotOptimize(parse_a1_prefix(w));
    }
    // Has to match the number of words above.
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_ParseA1Prefix);
