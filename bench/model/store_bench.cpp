#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include <orlith_model/store/store.h>

namespace {

using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::store::CellStore;

Cell number(double x) { return Cell{Value::number(x), {}, 0}; }

// rows x cols number cells from the top-left corner, loaded row by row.
CellStore block(std::uint32_t rows, std::uint32_t cols) {
    CellStore store;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) store.set(r, c, number(r + c));
    return store;
}

struct Entry {
    std::uint32_t row;
    std::uint32_t col;
    Cell cell;
};

// rows x cols number cells from the top-left corner, row-major.
std::vector<Entry> entries(std::uint32_t rows, std::uint32_t cols) {
    std::vector<Entry> out;
    out.reserve(std::size_t{rows} * cols);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) out.push_back({r, c, number(r + c)});
    return out;
}

CellStore build(const std::vector<Entry>& cells) {
    CellStore::Builder builder;
    for (const Entry& e : cells) builder.append(e.row, e.col, e.cell);
    return builder.finish();
}

// 1,000,000 cells as 100,000 rows of 10 columns: 640 cells per band.
const CellStore& million() {
    static const CellStore store = block(100000, 10);
    return store;
}

void copy_16384_bands(benchmark::State& state) {
    CellStore store;
    for (std::uint32_t band = 0; band < 16384; ++band) store.set(band * 64, 0, number(band));
    for (auto _ : state) {
        CellStore copy = store;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(copy_16384_bands)->Unit(benchmark::kMicrosecond);

void first_write_into_shared_640_cell_band(benchmark::State& state) {
    CellStore store = block(64, 10);
    CellStore copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = store;
        state.ResumeTiming();
        copy.set(5, 5, number(-1));
    }
}
BENCHMARK(first_write_into_shared_640_cell_band)->Unit(benchmark::kMicrosecond);

void iterate_million(benchmark::State& state) {
    const CellStore& store = million();
    for (auto _ : state) {
        double sum = 0;
        for (auto [pos, cell] : store.iter()) sum += cell.value.as_number();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(store.len()));
}
BENCHMARK(iterate_million)->Unit(benchmark::kMillisecond);

void diff_after_one_edit_of_million(benchmark::State& state) {
    const CellStore& store = million();
    CellStore edited = store;
    edited.set(50000, 5, number(-1));
    for (auto _ : state) benchmark::DoNotOptimize(edited.diff(store));
}
BENCHMARK(diff_after_one_edit_of_million)->Unit(benchmark::kMicrosecond);

void shift_cols_of_full_row(benchmark::State& state) {
    CellStore full = block(1, 16384);
    CellStore store;
    for (auto _ : state) {
        state.PauseTiming();
        store = full;
        state.ResumeTiming();
        store.shift_cols(0, 1);
    }
}
BENCHMARK(shift_cols_of_full_row)->Unit(benchmark::kMillisecond);

void shift_rows_of_million(benchmark::State& state) {
    CellStore store = million();
    for (auto _ : state) store.shift_rows(0, 1);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(store.len()));
}
BENCHMARK(shift_rows_of_million)->Unit(benchmark::kMillisecond);

// As an edit does it: an undo snapshot shares every band, so each one is copied first.
void shift_rows_of_shared_million(benchmark::State& state) {
    CellStore store = million();
    for (auto _ : state) {
        CellStore snapshot = store;
        store.shift_rows(0, 1);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(shift_rows_of_shared_million)->Unit(benchmark::kMillisecond);

// A million cells as importers hand them over: range(0) rows, in row order or shuffled.
void builder_million(benchmark::State& state, bool shuffled) {
    auto rows = static_cast<std::uint32_t>(state.range(0));
    std::vector<Entry> cells = entries(rows, 1000000 / rows);
    if (shuffled) std::shuffle(cells.begin(), cells.end(), std::mt19937(5));
    for (auto _ : state) {
        CellStore store = build(cells);
        benchmark::DoNotOptimize(store);
        state.PauseTiming();
        store = CellStore();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
}
BENCHMARK_CAPTURE(builder_million, ascending, false)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(builder_million, shuffled, true)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A million cells as range(0) rows; one column is the most bands.
void used_range_million(benchmark::State& state) {
    auto rows = static_cast<std::uint32_t>(state.range(0));
    const CellStore store = block(rows, 1000000 / rows);
    for (auto _ : state) benchmark::DoNotOptimize(store.used_range());
}
BENCHMARK(used_range_million)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Heap bytes in use, chunk overhead included.
double heap_in_use() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Resident bytes of the process, holes in the heap included.
double resident() {
    long pages = 0, resident_pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident_pages) != 2) resident_pages = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident_pages) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Memory per cell of a million number cells as range(0) rows, stored one by one
// with set() (range(1) = 0) or through the builder (1). Run it alone
// (--benchmark_filter=resident) so that the resident figure starts from a small heap.
void resident_million(benchmark::State& state) {
    auto rows = static_cast<std::uint32_t>(state.range(0));
    auto cols = static_cast<std::uint32_t>(1000000 / rows);
    const bool built = state.range(1) == 1;
    const std::vector<Entry> cells = built ? entries(rows, cols) : std::vector<Entry>();
    double heap = 0, rss = 0;
    for (auto _ : state) {
        double heap_before = heap_in_use(), rss_before = resident();
        CellStore store = built ? build(cells) : block(rows, cols);
        heap = heap_in_use() - heap_before;
        rss = resident() - rss_before;
        benchmark::DoNotOptimize(store);
    }
    double count = double(rows) * cols;
    state.counters["heap_MB"] = heap / 1e6;
    state.counters["heap_bytes_per_cell"] = heap / count;
    state.counters["rss_MB"] = rss / 1e6;
}
BENCHMARK(resident_million)
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
