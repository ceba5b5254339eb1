/*
 * Times the report builders for ranks, descriptive statistics and t-tests. A generated workbook is
 * set up once for each benchmark, and one shared loop calls the chosen builder on it directly,
 * without going through a session command. What is measured is therefore the making of the grid,
 * with no undo between runs.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace {

namespace analysis = orlith_engine::cmd::analysis;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;

// Column A: 1,000,000 numbers with repeats; B and C: 500,000 each.
Session numbers_book() {
    auto wb = orlith_model::workbook::Workbook::make();
    auto& sheet = *wb.sheet_mut(0);
    // The fixed seed makes the numbers, and so the pattern of repeats, the same on every run.
    std::uint64_t seed = 229;
    const auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 40);  // 24 bits: about 3% repeats
    };
    for (std::uint32_t row = 0; row < 1'000'000; ++row) sheet.set_value(row, 0, Value::number(next()));
    // B and C draw in turn from the same sequence, so the two samples differ but have the same
    // length, which the paired test needs.
    for (std::uint32_t row = 0; row < 500'000; ++row) {
        sheet.set_value(row, 1, Value::number(next()));
        sheet.set_value(row, 2, Value::number(next()));
    }
    return orlith_bench::session_of(std::move(wb));
}

// The report grid of one tool, from reading the cells to the last statistic.
void build(benchmark::State& state, analysis::Builder builder, const json& params) {
    Session session = numbers_book();
    for (auto _ : state) {
        // The grid is local to the pass, so freeing it is timed too.
        auto grid = builder(session, params);
        if (!grid) state.SkipWithError(grid.error().message().c_str());
        benchmark::DoNotOptimize(grid);
    }
}

void rank_percentile_of_1000000(benchmark::State& state) {
    build(state, analysis::rank_percentile, {{"range", "A1:A1000000"}});
}
BENCHMARK(rank_percentile_of_1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void descriptive_every_row_of_1000000(benchmark::State& state) {
    // The confidence level and the two k-th values are given so that the rows depending on them
    // are worked out as well.
    build(state, analysis::descriptive,
          {{"range", "A1:A1000000"}, {"confidence", 95}, {"kthLargest", 10}, {"kthSmallest", 10}});
}
BENCHMARK(descriptive_every_row_of_1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The builder comes from the captures below, so the three tests run on identical data and their
// times can be compared.
void t_test_of_2x500000(benchmark::State& state, analysis::Builder builder) {
    build(state, builder, {{"range1", "B1:B500000"}, {"range2", "C1:C500000"}});
}
BENCHMARK_CAPTURE(t_test_of_2x500000, equal, analysis::t_test_equal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(t_test_of_2x500000, unequal, analysis::t_test_unequal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(t_test_of_2x500000, paired, analysis::t_test_paired)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
