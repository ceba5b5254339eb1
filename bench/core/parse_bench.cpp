/*
 * Times parse_input over a million strings in five shapes, built before the loop so that only the
 * parsing counts, and reports entries per second.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_core/parse.h"

namespace {

using orlith_core::date::DateSystem;
using orlith_core::parse::parse_input;

// A million typed entries: numbers, texts, percentages, currency and dates.
std::vector<std::string> mixed_entries() {
    std::vector<std::string> out;
    out.reserve(1'000'000);
    // Each round adds one entry of each shape: i = 3 gives "111.3", "item 3", "3%", "4/4/2024" and
    // "$3,000". 200,000 rounds make exactly a million.
    for (int i = 0; out.size() < 1'000'000; ++i) {
        out.push_back(std::to_string(i * 37 % 100'000) + "." + std::to_string(i % 100));
        out.push_back("item " + std::to_string(i % 1000));
        out.push_back(std::to_string(i % 100) + "%");
        // Days stop at 28, so the date exists in whichever month it is paired with.
        out.push_back(std::to_string(i % 12 + 1) + "/" + std::to_string(i % 28 + 1) + "/2024");
        out.push_back('$' + std::to_string(i % 5000) + ",000");
    }
    out.resize(1'000'000);
    return out;
}

void BM_ParseInputMillionMixed(benchmark::State& state) {
    const std::vector<std::string> entries = mixed_entries();
    for (auto _ : state) {
        for (const std::string& e : entries) benchmark::DoNotOptimize(parse_input(e, DateSystem::D1900));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries.size()));
}
BENCHMARK(BM_ParseInputMillionMixed)->Unit(benchmark::kMillisecond);

}  // namespace
