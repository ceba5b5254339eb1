#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <alloc_counter.h>
#include <orlith_model/sheet/workbook.h>

namespace {

using orlith_core::Shared;
using orlith_core::addr::CellRef;
using orlith_core::value::Array;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

Shared<Array> numbers(std::size_t rows, std::size_t cols) {
    std::vector<Value> data;
    data.reserve(rows * cols);
    for (std::size_t i = 0; i < rows * cols; ++i) data.push_back(Value::number(static_cast<double>(i)));
    return Shared<Array>(Array{rows, cols, std::move(data)});
}

// Replaces the anchor's spill by the array, as recalculation lays one out.
void respill(Sheet& sheet, CellRef anchor, const Shared<Array>& values) {
    sheet.spill_ranges.make_mut().set(anchor, values);
}

// One edit under undo: a snapshot shares the sheet and its 1,000,000-cell spill
// in A1:A1000000, then a small spill in C1 grows from 3 rows to 5.
void respill_beside_shared_million_cell_spill(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    respill(sheet, CellRef{0, 0}, numbers(1'000'000, 1));
    respill(sheet, CellRef{0, 2}, numbers(3, 1));
    const Shared<Array> grown = numbers(5, 1);
    std::optional<Workbook> snapshot;
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        snapshot.reset();
        snapshot.emplace(book);
        const std::size_t before = orlith_bench::allocations();
        state.ResumeTiming();
        respill(*snapshot->sheet_mut(0), CellRef{0, 2}, grown);
        state.PauseTiming();
        allocations = orlith_bench::allocations() - before;
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(respill_beside_shared_million_cell_spill)->Unit(benchmark::kMicrosecond);

// 1,000 spills: 500 rows of eight cells in A1:H500 and 500 columns of 100 cells
// in K1:SP100. Reads cycle over spilled cells and empty cells between them.
void value_among_thousand_spills(benchmark::State& state) {
    Sheet sheet = Sheet::make("S");
    const Shared<Array> row = numbers(1, 8), column = numbers(100, 1);
    for (std::uint32_t r = 0; r < 500; ++r) respill(sheet, CellRef{r, 0}, row);
    for (std::uint32_t c = 10; c < 510; ++c) respill(sheet, CellRef{0, c}, column);
    std::vector<CellRef> reads;
    for (std::uint32_t i = 0; i < 4096; ++i) reads.push_back(CellRef{(i * 7919u) % 600, (i * 104729u) % 520});
    std::size_t next = 0;
    for (auto _ : state) {
        const CellRef pos = reads[next++ & 4095];
        benchmark::DoNotOptimize(sheet.value(pos.row, pos.col));
    }
}
BENCHMARK(value_among_thousand_spills);

// A full recalculation of 100,000 rows that each spill eight cells, then the
// whole column of formulas cleared: every spill laid out, then every one erased.
void lay_out_then_erase_100k_row_spills(benchmark::State& state) {
    const Shared<Array> row = numbers(1, 8);
    for (auto _ : state) {
        Sheet sheet = Sheet::make("S");
        auto& spills = sheet.spill_ranges.make_mut();
        for (std::uint32_t r = 0; r < 100'000; ++r) spills.set(CellRef{r, 1}, row);
        for (std::uint32_t r = 0; r < 100'000; ++r) spills.erase(CellRef{r, 1});
        benchmark::DoNotOptimize(spills);
    }
}
BENCHMARK(lay_out_then_erase_100k_row_spills)->Unit(benchmark::kMillisecond);

}  // namespace
