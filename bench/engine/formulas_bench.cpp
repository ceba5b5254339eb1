/*
 * Times three commands of the formulas group through Session::execute: listing the functions,
 * summing under each column of a full-width sheet, and recalculating on demand. The two that need
 * data build a workbook first and hand it to session_of. Only the summing one has to be undone
 * between passes.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::workbook::Workbook;

// The full width of a sheet, columns A to XFD.
constexpr std::uint32_t COLUMNS = 16'384;

// The whole catalogue, unfiltered, as an agent asks for it.
void list_all_functions(benchmark::State& state) {
    Session session;
    for (auto _ : state) benchmark::DoNotOptimize(session.execute("formulas.functions", json::object()));
}
BENCHMARK(list_all_functions)->Unit(benchmark::kMillisecond);

// Totals under ten rows of numbers in every column of the sheet, undone outside the timing.
void auto_sum_every_column(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 10; ++row)
        for (std::uint32_t col = 0; col < COLUMNS; ++col) sheet.set_value(row, col, Value::number(row + col));
    Session session = session_of(std::move(book));
    // The numbers fill rows 1 to 10. Row 11 is included while still empty, which leaves a place
    // for the totals.
    const json params = {{"range", "A1:XFD11"}};
    for (auto _ : state) {
        if (auto done = session.execute("formulas.autoSum", params); !done)
            state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", json::object());
        // An undo leaves its step available for redo. Dropping it keeps the undone totals from
        // being carried into the next timed pass.
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(auto_sum_every_column)->Unit(benchmark::kMillisecond);

// 100,000 formula cells, every one evaluated again.
void calculate_now_100k_formulas(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row) {
        sheet.set_value(row, 0, Value::number(row));
        // The formula refers to the number on its left, and A1 notation counts from one: row index
        // 0 gets =A1*2 and the last row =A100000*2. No formula depends on another, so there are no
        // chains to follow. The cell's value starts out empty.
        sheet.set_cell(row, 1, Cell{{}, FormulaRef(Formula::make("=A" + std::to_string(row + 1) + "*2")), 0});
    }
    Session session = session_of(std::move(book));
    for (auto _ : state) benchmark::DoNotOptimize(session.execute("formulas.calculateNow", json::object()));
}
BENCHMARK(calculate_now_100k_formulas)->Unit(benchmark::kMillisecond);

}  // namespace
