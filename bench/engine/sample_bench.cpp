#include <benchmark/benchmark.h>

#include "orlith_engine/sample.h"

namespace {

// The whole build: scratch session, the script's commands and the copy out.
void build_sample(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        auto book = orlith_engine::sample::build(name);
        if (!book) state.SkipWithError("the sample failed to build");
        benchmark::DoNotOptimize(book);
    }
}

BENCHMARK_CAPTURE(build_sample, grades, "grades")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(build_sample, budget, "budget")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(build_sample, sales, "sales")->Unit(benchmark::kMillisecond);

}  // namespace
