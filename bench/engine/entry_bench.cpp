/*
 * Times the path from entered input to stored cells: reading one number, writing a block, filling
 * a formula, and rewriting formulas after rows are inserted. The two command benchmarks pass the
 * edit command table to execute_with and make a new session in each run, so no run writes over the
 * cells of the one before; making that session is part of the time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit/rewrite.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// A typed plain number at an unstyled position.
void input_plain_number(benchmark::State& state) {
    Workbook wb = Workbook::make();
    for (auto _ : state) benchmark::DoNotOptimize(cmd::edit::input_to_cell("12345.5", 0, 3, 4, wb));
}
BENCHMARK(input_plain_number);

// 10,000 rows of ten numbers and texts through "range.setValues".
void set_values_100k(benchmark::State& state) {
    json rows = json::array();
    for (int r = 0; r < 10'000; ++r) {
        json row = json::array();
        // Even columns get numbers and odd ones text: for r = 2 the row holds 20, t2, 22, t2 and
        // so on, with the same text five times.
        for (int c = 0; c < 10; ++c) row.push_back(c % 2 == 0 ? json(r * 10 + c) : json("t" + std::to_string(r)));
        rows.push_back(std::move(row));
    }
    const json params = {{"range", "A1"}, {"values", std::move(rows)}};
    for (auto _ : state) {
        Session session;
        session.new_workbook();
        benchmark::DoNotOptimize(cmd::execute_with(cmd::edit::specs(), session, "range.setValues", params));
    }
}
BENCHMARK(set_values_100k)->Unit(benchmark::kMillisecond);

// A relative formula over 2,000,000 cells through "range.fill".
void fill_2m_relative_formula(benchmark::State& state) {
    // Relative to A1, B1 gets =D1+1 and A2 gets =C2+1. The references stay in columns C and D, so
    // no filled cell depends on another.
    const json params = {{"range", "A1:B1000000"}, {"input", "=C1+1"}};
    for (auto _ : state) {
        Session session;
        session.new_workbook();
        benchmark::DoNotOptimize(cmd::execute_with(cmd::edit::specs(), session, "range.fill", params));
    }
}
BENCHMARK(fill_2m_relative_formula)->Unit(benchmark::kMillisecond)->Iterations(2);

// 400,000 formulas, every one following two rows inserted above them.
void rewrite_400k_after_row_insert(benchmark::State& state) {
    Workbook book = Workbook::make();
    for (std::uint32_t row = 0; row < 400'000; ++row) {
        book.sheet_mut(0)->set_cell(
            row, 0,
            orlith_model::cell::Cell{{}, orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("B1+C1*2")), 0});
    }
    // Two rows inserted at index 0 push row 1 to row 3, so B1+C1*2 becomes B3+C3*2.
    const orlith_formula::adjust::Edit edit = orlith_formula::adjust::Edit::InsertLines{.at = 0, .count = 2};
    for (auto _ : state) {
        // Each run needs formulas that haven't been shifted; on a reused book the second run would
        // start from B3+C3*2. The copy is inside the timed part.
        Workbook copy = book;
        cmd::edit::rewrite_all_formulas(copy, "Sheet1", edit);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(rewrite_400k_after_row_insert)->Unit(benchmark::kMillisecond);

}  // namespace
