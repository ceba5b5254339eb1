/*
 * Times the formula auditing queries: error checking, tracing in both directions, and evaluating a
 * formula step by step. Each benchmark builds its own workbook, wraps it in a session and passes
 * it to one shared loop that repeats a single query. The cells go in directly, so the formulas
 * have not been calculated by any command beforehand.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using nlohmann::json;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::workbook::Workbook;

// The same session serves every pass and nothing is undone in between, so this loop suits queries
// and not commands that edit.
void run_query(benchmark::State& state, Session& session, const char* id, const json& params) {
    for (auto _ : state) {
        auto answer = session.execute(id, params);
        if (!answer) state.SkipWithError(answer.error().message().c_str());
        benchmark::DoNotOptimize(answer);
    }
}

// 1,000,000 stored cells over 10 columns, one in a thousand an error constant.
void error_checking_1m_cells(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    // The test holds only in column A on every hundredth row: row 100 gives 100 * 10 + 0 = 1,000.
    // That makes 1,000 errors among the million cells.
    for (std::uint32_t row = 0; row < 100'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col)
            sheet.set_value(row, col, (row * 10 + col) % 1'000 == 0 ? Value::error(CellError::NA) : Value::number(row));
    Session session = session_of(std::move(book));
    run_query(state, session, "formulas.errorChecking", json::object());
}
BENCHMARK(error_checking_1m_cells)->Unit(benchmark::kMillisecond);

// A1 read by 10,000 formulas, half directly and half through a range; A1 itself reads a range.
Session read_by_10k_formulas() {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    // The references point at column Z, which stays empty, and the readers stand in column C, so
    // no formula depends on itself.
    sheet.set_cell(0, 0, Cell{{}, FormulaRef(Formula::make("=SUM(Z1:Z100)+Z200")), 0});
    for (std::uint32_t row = 0; row < 10'000; ++row) {
        // Row 0 gets "=SUM(A1:A2)" and row 1 gets "=A1*2". The ranges grow down the sheet but all
        // start at A1, so every one of them contains it.
        const std::string formula = row % 2 ? "=A1*2" : "=SUM(A1:A" + std::to_string(row + 2) + ")";
        sheet.set_cell(row, 2, Cell{{}, FormulaRef(Formula::make(formula)), 0});
    }
    return session_of(std::move(book));
}

void trace_dependents_10k_readers(benchmark::State& state) {
    Session session = read_by_10k_formulas();
    run_query(state, session, "formulas.traceDependents", {{"cell", "A1"}});
}
BENCHMARK(trace_dependents_10k_readers)->Unit(benchmark::kMillisecond);

void trace_precedents_in_10k_readers(benchmark::State& state) {
    Session session = read_by_10k_formulas();
    // The opposite question on the same book: A1 itself refers only to Z1:Z100 and Z200, while the
    // 10,000 other formulas are merely present.
    run_query(state, session, "formulas.tracePrecedents", {{"cell", "A1"}});
}
BENCHMARK(trace_precedents_in_10k_readers)->Unit(benchmark::kMillisecond);

// 67 sums of three-cell ranges added up: 67 calls, 67 ranges and 66 additions, 200 steps.
void evaluate_formula_200_steps(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100; ++row) sheet.set_value(row, 0, Value::number(row));
    std::string formula = "=SUM(A1:A3)";
    // The first sum is already in the text, so this adds 66 more. The last one is SUM(A66:A68),
    // still inside the 100 filled rows.
    for (int n = 1; n < 67; ++n) formula += "+SUM(A" + std::to_string(n) + ":A" + std::to_string(n + 2) + ")";
    Session session = session_of(std::move(book));
    // The formula travels as a parameter and is not stored in a cell.
    run_query(state, session, "formulas.evaluateFormula", {{"formula", formula}});
}
BENCHMARK(evaluate_formula_200_steps)->Unit(benchmark::kMillisecond);

}  // namespace
