/*
 * Times two chart commands, selecting new data and changing colours, on a sheet of 1,000 by 1,000
 * cells. chart_session builds the workbook ahead of the timed loop, and run_and_undo then repeats
 * the command on that one session. Each run is undone with the clock stopped, so that the next one
 * meets the chart as it was first built.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::features::Chart;
using orlith_model::features::Series;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t SIDE = 1'000;

// A1:ALL1000 with headings along row 1 and down column A, and one chart of `series` series.
Session chart_session(std::size_t series) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    // Starting at 1 leaves A1 empty: row 1 gets S1 to S999 from column B on, and column A gets C1
    // to C999 from row 2 on.
    for (std::uint32_t i = 1; i < SIDE; ++i) {
        sheet.set_value(0, i, Value::from("S" + std::to_string(i)));
        sheet.set_value(i, 0, Value::from("C" + std::to_string(i)));
    }
    for (std::uint32_t row = 1; row < SIDE; ++row)
        for (std::uint32_t col = 1; col < SIDE; ++col) sheet.set_value(row, col, Value::number(row * 7.0 + col));
    Chart chart;
    chart.id = 1;
    Series one;
    one.values = "Sheet1!$B$2:$B$1000";
    // Every series is a copy of the same one, so the count can change while the 999 values each
    // refers to stay the same.
    chart.series.assign(series, one);
    sheet.charts.push_back(std::move(chart));
    return orlith_bench::session_of(std::move(book));
}

// Through execution and the transaction, undone untimed between runs.
void run_and_undo(benchmark::State& state, Session& session, const char* id, const nlohmann::json& params) {
    for (auto _ : state) {
        if (auto done = session.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

void select_data_of_a_million_cells(benchmark::State& state) {
    Session session = chart_session(2);
    run_and_undo(state, session, "chart.selectData", {{"range", "A1:ALL1000"}});
}
BENCHMARK(select_data_of_a_million_cells)->Unit(benchmark::kMillisecond);

void change_colors_of_a_thousand_series(benchmark::State& state) {
    Session session = chart_session(1'000);
    run_and_undo(state, session, "chart.changeColors", {{"palette", "monochrome"}});
}
BENCHMARK(change_colors_of_a_thousand_series)->Unit(benchmark::kMicrosecond);

}  // namespace
