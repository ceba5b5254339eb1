/*
 * Measures insert.table on two large sheets, one named by whole columns with header texts in place
 * and one with numbers, formulas and no header row. Each benchmark fills a Workbook directly,
 * moves it into a session and leaves the loop to run_undone. The undo between runs is needed
 * because the table of one run would otherwise still cover the range in the next.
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
using orlith_core::addr::col_to_letters;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Table creation through execution, the transaction and the recalculation,
// undone untimed between runs.
void run_undone(benchmark::State& state, Session& session, const nlohmann::json& params) {
    for (auto _ : state) {
        if (auto done = session.execute("insert.table", params); !done)
            state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

// A:AU with header texts on row 1 and 100,000 stored cells in all, no formulas.
void table_over_whole_columns(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    // AU is column 26 + 21 = 47, so indexes 0 to 46 cover A:AU.
    for (std::uint32_t col = 0; col < 47; ++col) sheet.set_value(0, col, Value::from("H" + col_to_letters(col)));
    // Only A to J get numbers, 9,999 rows of 10; K to AU hold nothing but their header text.
    for (std::uint32_t row = 1; row < 10'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col) sheet.set_value(row, col, Value::number(row * 10 + col));
    Session session = session_of(std::move(book));
    run_undone(state, session, {{"range", "A:AU"}, {"header", true}});
}
// The count is fixed because the library picks one from measured time, which leaves out the paused
// undo.
BENCHMARK(table_over_whole_columns)->Unit(benchmark::kMillisecond)->Iterations(5);

// A1:J100000 of numbers without a header row, read by 100,000 formulas in L.
void table_with_header_inserted(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row) {
        for (std::uint32_t col = 0; col < 10; ++col) sheet.set_value(row, col, Value::number(row + col));
        // Row indexes start at 0 and references at 1, so row 0 gets "=A1+J1".
        const std::string n = std::to_string(row + 1);
        // Index 11 is L, which leaves K empty between the range and its readers. The value slot
        // stays empty for the recalculation to fill.
        sheet.set_cell(row, 11, Cell{{}, FormulaRef(Formula::make("=A" + n + "+J" + n)), 0});
    }
    Session session = session_of(std::move(book));
    run_undone(state, session, {{"range", "A1:J100000"}, {"header", false}});
}
BENCHMARK(table_with_header_inserted)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
