// A million formula cells in shared-formula groups: 100,000 rows whose first column
// holds a number and whose next ten columns hold =A<row>+<column>, each column one
// group. Read whole, then given a dependency graph and computed; heap bytes per
// formula cell are the difference to the same sheet holding the values alone, so
// the 32-byte cell itself and its band are not counted. Run it alone
// (--benchmark_filter=SharedFormula) so the heap figures start from a quiet heap.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

#include "orlith_calc/recalc/calc.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "one_sheet_book.h"
#include "resident.h"

namespace {

constexpr std::uint32_t SHARED_ROWS = 100'000;
constexpr std::uint32_t SHARED_COLS = 10;
constexpr double FORMULA_CELLS = double(SHARED_ROWS) * SHARED_COLS;

double heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The sheet's rows; with `formulas` false the formula cells hold their values only.
std::string shared_rows(bool formulas) {
    std::string rows;
    rows.reserve(std::size_t{SHARED_ROWS} * 400);
    for (std::uint32_t r = 1; r <= SHARED_ROWS; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c>";
        for (std::uint32_t c = 1; c <= SHARED_COLS; ++c) {
            const std::string col(1, char('A' + c));
            rows += "<c r=\"" + col + n + "\">";
            if (formulas && r == 1) {
                rows += "<f t=\"shared\" ref=\"" + col + "1:" + col + std::to_string(SHARED_ROWS) + "\" si=\"" +
                        std::to_string(c) + "\">A1+" + std::to_string(c) + "</f>";
            } else if (formulas) {
                rows += "<f t=\"shared\" si=\"" + std::to_string(c) + "\"/>";
            }
            rows += "<v>" + std::to_string(r + c) + "</v></c>";
        }
        rows += "</row>";
    }
    return rows;
}

std::string shared_book(bool formulas) { return orlith_bench::one_sheet_book(shared_rows(formulas)); }

using orlith_bench::bytes_of;

// Heap bytes the read workbook holds.
double read_heap(benchmark::State& state, const std::string& bytes) {
    const double before = heap_in_use();
    auto read = orlith_xlsx::read::read_xlsx(bytes_of(bytes));
    if (!read) {
        state.SkipWithError(read.error().display().c_str());
        return 0;
    }
    return heap_in_use() - before;
}

void BM_SharedFormulaRead1m(benchmark::State& state) {
    static const std::string values = shared_book(false);
    static const std::string formulas = shared_book(true);
    const double value_heap = read_heap(state, values);
    double formula_heap = 0;
    long peak_kib = 0;
    for (auto _ : state) {
        orlith_bench::reset_peak();
        const long base_kib = orlith_bench::status_kib("VmRSS");
        formula_heap = read_heap(state, formulas);
        peak_kib = orlith_bench::status_kib("VmHWM") - base_kib;
    }
    state.counters["reader_peak_bytes_per_formula"] = double(peak_kib) * 1024.0 / FORMULA_CELLS;
    state.counters["model_bytes_per_formula"] = (formula_heap - value_heap) / FORMULA_CELLS;
}
BENCHMARK(BM_SharedFormulaRead1m)->Unit(benchmark::kMillisecond);

// The read workbook written back: each formula's text is written out in full.
void BM_SharedFormulaWrite1m(benchmark::State& state) {
    static const std::string formulas = shared_book(true);
    auto read = orlith_xlsx::read::read_xlsx(bytes_of(formulas));
    if (!read) {
        state.SkipWithError("the workbook was not read");
        return;
    }
    for (auto _ : state) {
        auto written = orlith_xlsx::write::write_xlsx(read->workbook, orlith_xlsx::XlsxKind::Xlsx);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_SharedFormulaWrite1m)->Unit(benchmark::kMillisecond);

// Each formula given a parsed tree of its own, as groups were read before they shared one.
void unshare_formulas(orlith_model::workbook::Workbook& book) {
    auto& cells = book.sheet_mut(0)->cells;
    for (std::uint32_t r = 0; r < SHARED_ROWS; ++r) {
        for (std::uint32_t c = 1; c <= SHARED_COLS; ++c) {
            auto* cell = cells.get_mut(r, c);
            if (cell && cell->formula) {
                using orlith_model::cell::Formula;
                cell->formula = orlith_model::cell::FormulaRef(Formula::from_expr(*cell->formula.expr()));
            }
        }
    }
}

// The workbook's formulas (range(0) = 0: a tree each; 1: as read) and the dependency
// graph and recalculation state after a full run.
void BM_SharedFormulaCalc1m(benchmark::State& state) {
    static const std::string values = shared_book(false);
    static const std::string formulas = shared_book(true);
    double before = heap_in_use();
    auto read = orlith_xlsx::read::read_xlsx(bytes_of(formulas));
    if (!read) {
        state.SkipWithError("the workbook was not read");
        return;
    }
    if (state.range(0) == 0) unshare_formulas(read->workbook);
    const double model_heap = heap_in_use() - before;
    before = heap_in_use();
    const double value_heap = [&] {
        auto again = orlith_xlsx::read::read_xlsx(bytes_of(values));
        return heap_in_use() - before;
    }();
    double calc_heap = 0;
    // One run on the workbook as read: a copy's first write would copy its bands.
    for (auto _ : state) {
        before = heap_in_use();
        orlith_calc::recalc::Calc calc;
        calc.recalc_all(read->workbook);
        calc_heap = heap_in_use() - before;
        benchmark::DoNotOptimize(calc);
    }
    state.counters["model_bytes_per_formula"] = (model_heap - value_heap) / FORMULA_CELLS;
    state.counters["calc_bytes_per_formula"] = calc_heap / FORMULA_CELLS;
}
BENCHMARK(BM_SharedFormulaCalc1m)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
