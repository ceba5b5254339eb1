/*
 * Times a PassHost computing formula cells over a prepared Book, plus one-off evaluation of a
 * formula given as text. Each Book is a function static, filled once and reused when the library
 * calls the function again. The three whole-column cases make a new host with the same seed in
 * each iteration, so no pass starts with what an earlier one computed. The spill case instead
 * keeps one host, computes the whole book first and times only the reads.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_model/store/cell.h"

using orlith_calc::CellKey;
using orlith_calc::recalc::Formulas;
using orlith_calc::recalc::PassHost;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

namespace {

constexpr std::uint32_t ROWS = 100'000;

// A workbook whose first sheet holds one formula per row in column `col`, and the pass over them.
struct Book {
    Workbook book = Workbook::make();
    Formulas formulas;

    // Enters the formula in both places a pass needs: the sheet's cell and the `formulas` list.
    // The two must agree on the position, so add formulas through this method.
    void formula(std::uint32_t row, std::uint32_t col, const std::string& text) {
        orlith_model::cell::Cell cell;
        cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
        // Copied before the cell is moved into the sheet, because the tree and array below are
        // still read from it.
        const auto formula = cell.formula;
        book.sheet_mut(0)->set_cell(row, col, std::move(cell));
        formulas.set(CellKey{0, {row, col}}, formula.tree()->get(), {}, formula.array());
    }
};

// B{r} = A{r}+1 over 100,000 rows of numbers, each computed through compute.
void BM_PassHundredThousandFormulas(benchmark::State& state) {
    static Book b = [] {
        Book b;
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            b.book.sheet_mut(0)->set_value(r, 0, Value::number(r));
            b.formula(r, 1, "=A" + std::to_string(r + 1) + "+1");
        }
        return b;
    }();
    for (auto _ : state) {
        std::uint64_t rng = 1;
        PassHost host = PassHost::make(b.book, b.formulas, rng, 0);
        for (std::uint32_t r = 0; r < ROWS; ++r) benchmark::DoNotOptimize(host.compute(CellKey{0, {r, 1}}));
    }
}
BENCHMARK(BM_PassHundredThousandFormulas)->Unit(benchmark::kMillisecond);

// A{r} = A{r+1}+1, computed top first: every cell reads one not yet computed.
void BM_PassHundredThousandDeepChain(benchmark::State& state) {
    static Book b = [] {
        Book b;
        // Stops one row short, as the last row has nothing below to read. A1 is =A2+1, A99999 is
        // =A100000+1 and A100000 is =1, so A1 comes to 100,000.
        for (std::uint32_t r = 0; r + 1 < ROWS; ++r) b.formula(r, 0, "=A" + std::to_string(r + 2) + "+1");
        b.formula(ROWS - 1, 0, "=1");
        return b;
    }();
    for (auto _ : state) {
        std::uint64_t rng = 1;
        PassHost host = PassHost::make(b.book, b.formulas, rng, 0);
        // The first call asks for A1, which depends on the 99,999 cells below it.
        for (std::uint32_t r = 0; r < ROWS; ++r) benchmark::DoNotOptimize(host.compute(CellKey{0, {r, 0}}));
        if (!host.circular.empty()) state.SkipWithError("the chain met a cycle");
    }
}
BENCHMARK(BM_PassHundredThousandDeepChain)->Unit(benchmark::kMillisecond);

// A{r} = INDIRECT("B"&ROW()): each call parses its text anew.
void BM_PassHundredThousandIndirect(benchmark::State& state) {
    static Book b = [] {
        Book b;
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            b.book.sheet_mut(0)->set_value(r, 1, Value::number(r));
            // ROW() is r + 1 here, so A1 builds the text "B1" and reads the 0 stored there.
            b.formula(r, 0, "=INDIRECT(\"B\"&ROW())");
        }
        return b;
    }();
    for (auto _ : state) {
        std::uint64_t rng = 1;
        PassHost host = PassHost::make(b.book, b.formulas, rng, 0);
        for (std::uint32_t r = 0; r < ROWS; ++r) benchmark::DoNotOptimize(host.compute(CellKey{0, {r, 0}}));
    }
}
BENCHMARK(BM_PassHundredThousandIndirect)->Unit(benchmark::kMillisecond);

// Reads of spilled cells with 1,000 spills of the pass on the sheet.
void BM_CellValueAmongThousandSpills(benchmark::State& state) {
    static Book b = [] {
        Book b;
        // Each 3 by 3 spill has three rows to itself, so none can block another. Formula 13 stands
        // at row 39, column 12 and fills M40:O42.
        for (std::uint32_t i = 0; i < 1000; ++i) b.formula(i * 3, i % 10 * 4, "=SEQUENCE(3,3)");
        return b;
    }();
    std::uint64_t rng = 1;
    PassHost host = PassHost::make(b.book, b.formulas, rng, 0);
    // The spills have to exist before the timed reads, which only look up values.
    for (const auto& entry : b.formulas) host.compute(entry.key);
    std::uint32_t i = 0;
    for (auto _ : state) {
        const std::uint32_t spill = i++ % 1000;
        // Picks the middle of a spill's bottom row, not the cell with the formula: for spill 13
        // that is N42, where SEQUENCE(3,3) puts 8.
        benchmark::DoNotOptimize(host.cell_value(0, spill * 3 + 2, spill % 10 * 4 + 1));
    }
    // A blocked spill would leave fewer than 1,000 entries, and the timing would then describe a
    // different sheet.
    if (host.spills.size() != 1000) state.SkipWithError("spills were blocked");
}
BENCHMARK(BM_CellValueAmongThousandSpills);

void BM_EvaluateSum(benchmark::State& state) {
    Workbook book = Workbook::make();
    for (std::uint32_t r = 0; r < 10; ++r) book.sheet_mut(0)->set_value(r, 0, Value::number(r));
    // The formula is placed at row 20, column 3, outside the A1:A10 it sums, so it does not read
    // itself. The result is 0 + 1 + ... + 9 = 45.
    for (auto _ : state) benchmark::DoNotOptimize(orlith_calc::recalc::evaluate(book, 0, 20, 3, "=SUM(A1:A10)"));
}
BENCHMARK(BM_EvaluateSum);

}  // namespace
