#include <benchmark/benchmark.h>

#include <cstdint>

#include <orlith_engine/selection.h>

namespace {

using orlith_core::value::Value;
using orlith_model::sheet::Sheet;

// Numbers in every cell of rows [0, rows) and columns [0, cols).
Sheet block(std::uint32_t rows, std::uint32_t cols) {
    Sheet sheet = Sheet::make("S");
    orlith_model::store::CellStore::Builder builder;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) builder.append(r, c, orlith_model::cell::Cell{Value::number(r), {}, 0});
    sheet.cells = builder.finish();
    return sheet;
}

// Ctrl+Down from A1 through a column of 1,000,000 values to its end.
void jump_through_million_values(benchmark::State& state) {
    const Sheet sheet = block(1'000'000, 1);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::selection::jump(sheet, 0, 0, 1, 0));
}
BENCHMARK(jump_through_million_values)->Unit(benchmark::kMillisecond);

// Ctrl+Down from A1 across 999,998 empty cells to the value in A1000000.
void jump_across_million_empty_cells(benchmark::State& state) {
    Sheet sheet = Sheet::make("S");
    sheet.set_value(0, 0, Value::number(1));
    sheet.set_value(999'999, 0, Value::number(2));
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::selection::jump(sheet, 0, 0, 1, 0));
}
BENCHMARK(jump_across_million_empty_cells)->Unit(benchmark::kMillisecond);

// The region around the middle of a 1,000 × 1,000 block.
void current_region_of_thousand_square(benchmark::State& state) {
    const Sheet sheet = block(1000, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::selection::current_region(sheet, 500, 500));
}
BENCHMARK(current_region_of_thousand_square)->Unit(benchmark::kMillisecond);

}  // namespace
