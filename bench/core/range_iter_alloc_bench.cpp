#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "orlith_core/addr.h"

using namespace orlith_core::addr;

// Walking a whole column must not allocate: `allocs` is the count over all iterations.
static void BM_IterWholeColumnAllocations(benchmark::State& state) {
    const RangeRef column{{0, 7}, {MAX_ROW, 7}};
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        std::uint64_t cells = 0;
        for (CellRef c : column.iter()) cells += c.row;
        benchmark::DoNotOptimize(cells);
    }
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_IterWholeColumnAllocations)->Unit(benchmark::kMillisecond);
