#pragma once

// Times an importer over one file of a million values, with the file's size and the
// process's peak memory as counters.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

namespace orlith_bench {

template <typename Read>
void time_million_value_import(benchmark::State& state, const std::vector<std::uint8_t>& file, Read read) {
    for (auto _ : state) {
        auto imported = read(file);
        if (!imported) {
            state.SkipWithError(imported.error().display().c_str());
            break;
        }
        benchmark::DoNotOptimize(imported->workbook.sheet(0)->cells.len());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = double(file.size()) / 1e6;
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}

}  // namespace orlith_bench
