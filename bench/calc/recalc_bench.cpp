// Recalculation runs over whole workbooks: full recalculation of a document
// just read (no cached trees), and single edits with their dirty closures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "orlith_calc/recalc/calc.h"
#include "orlith_model/doc/file.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

using orlith_calc::recalc::Calc;
using orlith_calc::recalc::SheetCell;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

namespace {

constexpr std::uint32_t ROWS = 100'000;

// After a full recalculation, times writing a new number into one cell of the
// first sheet and recalculating what depends on it.
void time_number_edits(benchmark::State& state, Workbook& book, std::uint32_t row, std::uint32_t col) {
    Calc calc;
    calc.recalc_all(book);
    double x = 0;
    const SheetCell changed[] = {{0, {row, col}}};
    for (auto _ : state) {
        book.sheet_mut(0)->set_value(row, col, Value::number(++x));
        calc.cells_changed(book, changed);
    }
}

// A formula as a document reader leaves it: text only, parsed on first use.
void put_text_formula(Workbook& book, std::uint32_t row, std::uint32_t col, std::string text) {
    orlith_model::cell::Cell cell;
    cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula{std::move(text), std::nullopt, std::nullopt});
    book.sheet_mut(0)->set_cell(row, col, std::move(cell));
}

// A = a number, B = A*2+1, C = SUM(A:B), D = IF(C>1000,C-1,C+1), E = running total of A.
Workbook five_columns() {
    Workbook book = test::fixture();
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        const std::string n = std::to_string(r + 1);
        book.sheet_mut(0)->set_value(r, 0, Value::number(r % 1000));
        put_text_formula(book, r, 1, "A" + n + "*2+1");
        put_text_formula(book, r, 2, "SUM(A" + n + ":B" + n + ")");
        put_text_formula(book, r, 3, "IF(C" + n + ">1000,C" + n + "-1,C" + n + "+1)");
        put_text_formula(book, r, 4, r == 0 ? std::string("A1") : "E" + std::to_string(r) + "+A" + n);
    }
    return book;
}

void BM_RecalcAllFreshDocument(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Built afresh, as a document just read: a copy would share its storage with
        // the original, and write-back would then copy it, which reading never leaves.
        std::optional<Workbook> book = five_columns();
        std::optional<Calc> calc(std::in_place);
        state.ResumeTiming();
        calc->recalc_all(*book);
        benchmark::DoNotOptimize(calc->last_eval_count);
        // Dropping the document and its trees is no part of the recalculation.
        state.PauseTiming();
        calc.reset();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecalcAllFreshDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EditFirstNumberOfFiveColumns(benchmark::State& state) {
    Workbook book = five_columns();
    time_number_edits(state, book, 0, 0);
}
BENCHMARK(BM_EditFirstNumberOfFiveColumns)->Unit(benchmark::kMillisecond);

// 10,000 formulas in B2:B10001 of about `chars` characters, each adding up terms of A1.
Workbook long_formulas(std::size_t chars) {
    Workbook book = test::fixture();
    book.sheet_mut(0)->set_value(0, 0, Value::number(1));
    for (std::uint32_t r = 0; r < 10'000; ++r) {
        std::string text = "A1*" + std::to_string(r);
        for (std::uint32_t term = 1; text.size() < chars; ++term) text += "+A1*" + std::to_string(term);
        put_text_formula(book, r + 1, 1, std::move(text));
    }
    return book;
}

// With ORLITH_BENCH_DOC=FILE, saves the five-column workbook (or the sheet of
// 10,000 formulas of 5,000 characters) as a native document there: the input for
// measuring formula_eval as a whole process, e.g.
//   ORLITH_BENCH_DOC=/tmp/five.json bench_calc --benchmark_filter=save_five_columns_file
//   /usr/bin/time -v formula_eval /tmp/five.json E100000
void save_file(benchmark::State& state, const char* path, const Workbook& book) {
    for (auto _ : state) {
        const auto saved = orlith_model::doc::save_file(book, path);
        if (!saved) state.SkipWithError(saved.error().c_str());
    }
}
const bool files_registered = [] {
    const char* path = std::getenv("ORLITH_BENCH_DOC");
    if (!path) return false;
    benchmark::RegisterBenchmark("save_five_columns_file", [path](benchmark::State& state) {
        save_file(state, path, five_columns());
    })->Iterations(1);
    benchmark::RegisterBenchmark("save_long_formulas_file", [path](benchmark::State& state) {
        save_file(state, path, long_formulas(5'000));
    })->Iterations(1);
    return true;
}();

// 1,000,000 numbers in A1:J100000 with =SUM(A{r}:J{r}) in K.
void BM_EditOneNumberOfRowSums(benchmark::State& state) {
    Workbook book = test::fixture();
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        for (std::uint32_t c = 0; c < 10; ++c) book.sheet_mut(0)->set_value(r, c, Value::number(r + c));
        const std::string n = std::to_string(r + 1);
        put_text_formula(book, r, 10, "SUM(A" + n + ":J" + n + ")");
    }
    time_number_edits(state, book, 50'000, 4);
}
BENCHMARK(BM_EditOneNumberOfRowSums)->Unit(benchmark::kMillisecond);

// Recalculates a fresh copy of the book and drops it untimed.
void time_recalc_all_of_copies(benchmark::State& state, const Workbook& book) {
    for (auto _ : state) {
        std::optional<Workbook> copy = book;
        std::optional<Calc> calc(std::in_place);
        calc->recalc_all(*copy);
        benchmark::DoNotOptimize(calc->last_eval_count);
        state.PauseTiming();
        calc.reset();
        copy.reset();
        state.ResumeTiming();
    }
}

// "formulas.calculateNow" on a document whose values and trees are current:
// state.range(0) rows of a number and =A*2, =B+A, =SUM(A:C) and a running total
// of A (the shape of formulas_400k.xlsx; 1,000,000 rows make 4 M formulas).
void BM_FullRecalc(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    Workbook book = test::fixture();
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::string n = std::to_string(r + 1);
        book.sheet_mut(0)->set_value(r, 0, Value::number(r % 97));
        put_text_formula(book, r, 1, "A" + n + "*2");
        put_text_formula(book, r, 2, "B" + n + "+A" + n);
        put_text_formula(book, r, 3, "SUM(A" + n + ":C" + n + ")");
        put_text_formula(book, r, 4, r == 0 ? std::string("A1") : "E" + std::to_string(r) + "+A" + n);
    }
    Calc calc;
    calc.recalc_all(book);
    for (auto _ : state) {
        // The command recalculates a copy that becomes the document.
        std::optional<Workbook> copy = book;
        calc.recalc_edit(*copy, book);
        benchmark::DoNotOptimize(calc.last_eval_count);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullRecalc)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 600,000 windows of 100 rows filled down column B, =FN(A{r}:A{r+99}), over
// whole numbers or decimals.
void time_sliding_windows(benchmark::State& state, const std::string& fn, bool whole) {
    constexpr std::uint32_t WINDOWS = 600'000, HEIGHT = 100;
    Workbook book = test::fixture();
    for (std::uint32_t r = 0; r < WINDOWS + HEIGHT - 1; ++r)
        book.sheet_mut(0)->set_value(r, 0, Value::number(whole ? r % 1000 : (r % 1000) / 8.0 + 0.1));
    for (std::uint32_t r = 0; r < WINDOWS; ++r)
        put_text_formula(book, r, 1, fn + "(A" + std::to_string(r + 1) + ":A" + std::to_string(r + HEIGHT) + ")");
    time_recalc_all_of_copies(state, book);
}

// Sums over whole numbers (1) slide; over decimals (0) they are read cell by cell.
void BM_SlidingWindowSums(benchmark::State& state) { time_sliding_windows(state, "SUM", state.range(0) != 0); }
BENCHMARK(BM_SlidingWindowSums)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Averages over whole numbers (1) slide, their sums being exact; over decimals
// (0) they are read cell by cell into the compensated mean.
void BM_SlidingWindowAverages(benchmark::State& state) {
    time_sliding_windows(state, "AVERAGE", state.range(0) != 0);
}
BENCHMARK(BM_SlidingWindowAverages)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Minimums (1) and maximums (0) of decimals, which slide as well.
void BM_SlidingWindowExtremes(benchmark::State& state) {
    time_sliding_windows(state, state.range(0) ? "MIN" : "MAX", false);
}
BENCHMARK(BM_SlidingWindowExtremes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 formulas of about state.range(0) characters, each adding up terms of
// A1, edited in A1: at 4,000 characters the formulas keep their trees, at
// 5,000 they are held as text.
void BM_EditInputOfLongFormulas(benchmark::State& state) {
    Workbook book = long_formulas(static_cast<std::size_t>(state.range(0)));
    time_number_edits(state, book, 0, 0);
}
BENCHMARK(BM_EditInputOfLongFormulas)->Arg(4000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SequenceWithReaders(benchmark::State& state) {
    Workbook book = test::fixture();
    put_text_formula(book, 0, 0, "SEQUENCE(100000)");
    for (std::uint32_t r = 0; r < ROWS; ++r) put_text_formula(book, r, 1, "A" + std::to_string(r + 1) + "+1");
    time_recalc_all_of_copies(state, book);
}
BENCHMARK(BM_SequenceWithReaders)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 1,000-cell cycle iterated 100 times.
void BM_IteratedCycle(benchmark::State& state) {
    Workbook book = test::fixture();
    book.calc.iterative = true;
    book.calc.max_iterations = 100;
    book.calc.max_change = 0;
    for (std::uint32_t r = 0; r < 1000; ++r)
        put_text_formula(book, r, 0, r == 0 ? std::string("A1000+1") : "A" + std::to_string(r) + "+1");
    for (auto _ : state) {
        Workbook copy = book;
        Calc calc;
        calc.recalc_all(copy);
        benchmark::DoNotOptimize(calc.last_eval_count);
    }
}
BENCHMARK(BM_IteratedCycle)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Rebuilding the graph of 400,000 formulas whose trees are already cached (undo, redo).
void BM_RebuildFiveColumns(benchmark::State& state) {
    const Workbook book = five_columns();
    Calc calc;
    calc.rebuild(book);
    for (auto _ : state) calc.rebuild(book);
}
BENCHMARK(BM_RebuildFiveColumns)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 100,000 VLOOKUPs into a sorted 100,000-row table in A:B; state.range(0) = 1 for
// approximate match, 0 for exact (a linear search each).
void BM_Vlookups(benchmark::State& state) {
    Workbook book = test::fixture();
    const bool approximate = state.range(0) == 1;
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        book.sheet_mut(0)->set_value(r, 0, Value::number(r * 2));
        book.sheet_mut(0)->set_value(r, 1, Value::number(r));
        book.sheet_mut(0)->set_value(r, 3, Value::number((r * 7919) % (2 * ROWS)));
        put_text_formula(book, r, 4, "VLOOKUP(D" + std::to_string(r + 1) + ",A1:B100000,2," +
                                         (approximate ? "TRUE)" : "FALSE)"));
    }
    for (auto _ : state) {
        Workbook copy = book;
        Calc calc;
        calc.recalc_all(copy);
        benchmark::DoNotOptimize(calc.last_eval_count);
    }
}
BENCHMARK(BM_Vlookups)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// One key of a 100,000-row table edited, and the 100,000 exact VLOOKUPs into the
// table recalculated: the table's index is dropped, the first lookup scans, the
// second builds it again and the others probe it.
void BM_EditKeyOfIndexedTable(benchmark::State& state) {
    Workbook book = test::fixture();
    for (std::uint32_t r = 0; r < ROWS; ++r) {
        book.sheet_mut(0)->set_value(r, 0, Value::number(r * 2));
        book.sheet_mut(0)->set_value(r, 1, Value::number(r));
        book.sheet_mut(0)->set_value(r, 3, Value::number((r * 7919) % (2 * ROWS)));
        put_text_formula(book, r, 4, "VLOOKUP(D" + std::to_string(r + 1) + ",$A$1:$B$100000,2,FALSE)");
    }
    time_number_edits(state, book, 50'000, 0);
}
BENCHMARK(BM_EditKeyOfIndexedTable)->Unit(benchmark::kMillisecond);

// An edit next to a volatile spilling formula with a reader: eight sweeps per edit.
void BM_EditNextToVolatileSpill(benchmark::State& state) {
    Workbook book = test::fixture();
    put_text_formula(book, 0, 0, "RANDARRAY(3)");
    put_text_formula(book, 0, 1, "SUM(A1:A3)");
    time_number_edits(state, book, 0, 3);
}
BENCHMARK(BM_EditNextToVolatileSpill)->Unit(benchmark::kMicrosecond);

// Reshaping a small spill on a sheet that also holds a 1,000,000-cell spill while
// an undo snapshot shares the sheet.
void BM_ReshapeSmallSpillBesideLargeOne(benchmark::State& state) {
    Workbook book = test::fixture();
    put_text_formula(book, 0, 0, "SEQUENCE(1000000)");
    put_text_formula(book, 0, 2, "SEQUENCE(2)");
    Calc calc;
    calc.recalc_all(book);
    std::uint32_t n = 2;
    const SheetCell changed[] = {{0, {0, 2}}};
    for (auto _ : state) {
        const Workbook snapshot = book;
        n = n == 2 ? 3 : 2;
        put_text_formula(book, 0, 2, "SEQUENCE(" + std::to_string(n) + ")");
        calc.cells_changed(book, changed);
        benchmark::DoNotOptimize(snapshot.sheets.size());
    }
}
BENCHMARK(BM_ReshapeSmallSpillBesideLargeOne)->Unit(benchmark::kMicrosecond);

}  // namespace
