// The package writer on the shapes of values_1m.xlsx and formulas_400k.xlsx, built in
// code while the reader does not load cells: 100,000 rows of nine numbers and one text,
// and 100,000 rows of a number and four formulas. The sheet-writer runs give the time
// of everything but deflation; table_columns runs on 16,384 equal names.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/table_columns.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"
#include "orlith_xlsx/write/write_xlsx.h"

namespace {

using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t ROWS = 100'000;

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

const Workbook& values_book() {
    static const Workbook book = [] {
        Workbook b = Workbook::make();
        std::mt19937_64 rng(47);
        std::uniform_int_distribution<int> big(0, 999'999), mid(0, 99'999);
        std::uniform_real_distribution<double> real(-1e6, 1e6);
        orlith_model::store::CellStore::Builder cells;
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            cells.append(r, 0, Cell{Value::number(r + 1), {}, 0});
            cells.append(r, 1, Cell{Value::number(big(rng)), {}, 0});
            cells.append(r, 2, Cell{Value::number(mid(rng)), {}, 0});
            for (std::uint32_t c = 3; c < 9; ++c) cells.append(r, c, Cell{Value::number(real(rng)), {}, 0});
            cells.append(r, 9, Cell{Value::from("item " + std::to_string(r) + " of the list"), {}, 0});
        }
        b.sheet_mut(0)->cells = cells.finish();
        return b;
    }();
    return book;
}

const Workbook& formulas_book() {
    static const Workbook book = [] {
        Workbook b = Workbook::make();
        orlith_model::store::CellStore::Builder cells;
        const auto formula = [](std::string text) { return Cell{Value::number(0), FormulaRef(Formula::make(text)), 0}; };
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            const std::string n = std::to_string(r + 1);
            cells.append(r, 0, Cell{Value::number(r % 97), {}, 0});
            cells.append(r, 1, formula("A" + n + "*2"));
            cells.append(r, 2, formula("B" + n + "+A" + n));
            cells.append(r, 3, formula("SUM(A" + n + ":C" + n + ")"));
            cells.append(r, 4, formula(r > 0 ? "E" + std::to_string(r) + "+A" + n : "A" + n));
        }
        b.sheet_mut(0)->cells = cells.finish();
        return b;
    }();
    return book;
}

void write_package(benchmark::State& state, const Workbook& book) {
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::Xlsx);
        if (!bytes) {
            state.SkipWithError(bytes.error().display().c_str());
            break;
        }
        size = bytes->size();
    }
    state.counters["package_MB"] = double(size) / 1e6;
    state.counters["peak_rss_MiB"] = peak_rss_mib();
}

void write_sheet_only(benchmark::State& state, const Workbook& book) {
    std::size_t size = 0;
    for (auto _ : state) {
        orlith_xlsx::write::Out out;
        size = orlith_xlsx::sheet_write::write_sheet(book, 0, true, out).xml.size();
    }
    state.counters["part_MB"] = double(size) / 1e6;
}

void BM_WriteValues1m(benchmark::State& state) { write_package(state, values_book()); }
BENCHMARK(BM_WriteValues1m)->Unit(benchmark::kMillisecond);

void BM_WriteValues1mSheetPart(benchmark::State& state) { write_sheet_only(state, values_book()); }
BENCHMARK(BM_WriteValues1mSheetPart)->Unit(benchmark::kMillisecond);

void BM_WriteFormulas400k(benchmark::State& state) { write_package(state, formulas_book()); }
BENCHMARK(BM_WriteFormulas400k)->Unit(benchmark::kMillisecond);

void BM_WriteFormulas400kSheetPart(benchmark::State& state) { write_sheet_only(state, formulas_book()); }
BENCHMARK(BM_WriteFormulas400kSheetPart)->Unit(benchmark::kMillisecond);

void BM_TableColumnsEqualNames(benchmark::State& state) {
    orlith_model::features::Table table;
    const auto n = static_cast<std::uint32_t>(state.range(0));
    table.range = {{0, 0}, {1, n - 1}};
    orlith_model::features::TableColumn column;
    column.name = "Name";
    table.columns.assign(n, column);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_xlsx::sheet_write::table_columns(table));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableColumnsEqualNames)->RangeMultiplier(4)->Range(1024, 16384)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
