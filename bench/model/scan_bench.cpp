/*
 * Times collecting and counting the formula cells of a store of a million cells, once with a
 * formula in every cell and once with one in ten. The two stores are function statics built on
 * first use and then shared as const, so each benchmark fetches its store before its loop and the
 * build stays out of the timing.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include <orlith_model/scan/formula.h>
#include <orlith_model/scan/store.h>

namespace {

using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::store::CellStore;

// 100,000 rows of 10 columns; every `formula_every`-th cell holds its own
// formula object, the others a number.
CellStore million_cells(std::uint32_t formula_every) {
    const Formula formula = Formula::make("A1*2+SUM(B1:B10)");
    CellStore store;
    std::uint32_t n = 0;
    for (std::uint32_t r = 0; r < 100000; ++r) {
        for (std::uint32_t c = 0; c < 10; ++c, ++n) {
            // The counter n runs across rows, so with formula_every = 10 the formulas fall on n =
            // 0, 10, 20, which is column 0 of each row: 100,000 in all. A value of 1 puts one in
            // every cell, and 0 would divide by zero.
            FormulaRef ref = n % formula_every == 0 ? FormulaRef(formula) : FormulaRef();
            store.set(r, c, Cell{Value::number(n), std::move(ref), 0});
        }
    }
    return store;
}

const CellStore& all_formulas() {
    static const CellStore store = million_cells(1);
    return store;
}

const CellStore& tenth_formulas() {
    static const CellStore store = million_cells(10);
    return store;
}

void formula_scan_million_formula_cells(benchmark::State& state) {
    const CellStore& store = all_formulas();
    for (auto _ : state) {
        // The list is destroyed at the end of each pass with the clock running, so its release is
        // part of this figure.
        auto list = orlith_model::scan::formula_cells(store);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(formula_scan_million_formula_cells)->Unit(benchmark::kMillisecond);

// The scan alone: the caller's dropping of the list (a million count decrements) is not timed.
void formula_scan_million_formula_cells_without_drop(benchmark::State& state) {
    const CellStore& store = all_formulas();
    for (auto _ : state) {
        auto list = orlith_model::scan::formula_cells(store);
        benchmark::DoNotOptimize(list.data());
        state.PauseTiming();
        // Emptied while the clock is stopped; otherwise the destructor would do the same work at
        // the end of the pass, after timing has resumed.
        list = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(formula_scan_million_formula_cells_without_drop)->Unit(benchmark::kMillisecond);

void formula_scan_million_cells_tenth_formulas(benchmark::State& state) {
    const CellStore& store = tenth_formulas();
    for (auto _ : state) {
        auto list = orlith_model::scan::formula_cells(store);
        benchmark::DoNotOptimize(list.data());
    }
    // The rate is per cell in the store, not per formula found, which keeps it comparable with the
    // all-formula run.
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(formula_scan_million_cells_tenth_formulas)->Unit(benchmark::kMillisecond);

void count_formulas_million_cells(benchmark::State& state) {
    const CellStore& store = tenth_formulas();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_model::scan::count_formulas(store));
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(count_formulas_million_cells)->Unit(benchmark::kMillisecond);

}  // namespace
