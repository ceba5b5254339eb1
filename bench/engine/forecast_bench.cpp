#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t HISTORY_ROWS = 10'000;

// A header and 10,000 days of a weekly pattern with a trend in A1:B10001.
Session daily_history() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::from("Day"));
    sheet.set_value(0, 1, Value::from("Visits"));
    for (std::uint32_t row = 1; row <= HISTORY_ROWS; ++row) {
        sheet.set_value(row, 0, Value::number(40'000 + row));
        sheet.set_value(row, 1, Value::number(500 + 0.05 * row + 40.0 * (row % 7) + (row * 37 % 11)));
    }
    return orlith_bench::session_of(std::move(book));
}

const nlohmann::json FIFTY_PERIODS = {{"range", "A1:B10001"}, {"periods", 50}};

// The whole command: reading, building and the recalculation of 30,150 forecast formulas.
void forecast_sheet_command(benchmark::State& state) {
    Session session = daily_history();
    for (auto _ : state) {
        const auto done = session.execute("data.forecastSheet", FIFTY_PERIODS);
        if (!done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(forecast_sheet_command)->Unit(benchmark::kMillisecond)->Iterations(4);

// The recalculation of the built sheet alone; the command's time less this is its reading and building.
void forecast_sheet_recalc(benchmark::State& state) {
    Session session = daily_history();
    const auto done = session.execute("data.forecastSheet", FIFTY_PERIODS);
    if (!done) state.SkipWithError(done.error().message().c_str());
    const orlith_engine::DocState& doc = *session.active_doc();
    // The first forecast, below the history, must be a number for the figure to mean anything.
    if (!doc.wb->sheet(0)->value(HISTORY_ROWS + 1, 2).is_number()) state.SkipWithError("no forecast value");
    for (auto _ : state) {
        state.PauseTiming();
        Workbook book = *doc.wb;
        auto calc = doc.calc;
        state.ResumeTiming();
        calc.recalc_all(book);
        benchmark::DoNotOptimize(book);
    }
}
BENCHMARK(forecast_sheet_recalc)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
