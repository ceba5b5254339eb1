/*
 * Times chart work on a block of a thousand by a thousand cells: building a chart, recommending
 * charts, and swapping rows and columns on an existing one. The first two call their functions
 * directly on a constant session, so no undo is needed. The third goes through session commands
 * and has to restore the book after each pass.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/session.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The range in BLOCK must match this: ALL is the 1,000th column.
constexpr std::uint32_t SIDE = 1'000;

// A1:ALL1000: headings along row 1 and down column A, numbers inside.
Session block_session() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    // Starting at 1 leaves the corner A1 empty and gives 999 headings each way, S1 to S999 across
    // and C1 to C999 down.
    for (std::uint32_t i = 1; i < SIDE; ++i) {
        sheet.set_value(0, i, Value::from("S" + std::to_string(i)));
        sheet.set_value(i, 0, Value::from("C" + std::to_string(i)));
    }
    // 999 by 999 numbers, 998,001 in all; B2 holds 1 * 7 + 1 = 8.
    for (std::uint32_t row = 1; row < SIDE; ++row)
        for (std::uint32_t col = 1; col < SIDE; ++col) sheet.set_value(row, col, Value::number(row * 7.0 + col));
    return orlith_bench::session_of(std::move(book));
}

const nlohmann::json BLOCK = {{"range", "A1:ALL1000"}};

void build_chart_of_a_million_cells(benchmark::State& state) {
    const Session session = block_session();
    for (auto _ : state) {
        auto built = orlith_engine::cmd::insert::build_chart(session, BLOCK);
        if (!built) state.SkipWithError(built.error().message().c_str());
        benchmark::DoNotOptimize(built);
    }
}
BENCHMARK(build_chart_of_a_million_cells)->Unit(benchmark::kMillisecond);

void recommend_charts_of_a_million_cells(benchmark::State& state) {
    const Session session = block_session();
    for (auto _ : state) {
        auto list = orlith_engine::cmd::insert::recommend_charts(session, BLOCK);
        if (!list) state.SkipWithError(list.error().message().c_str());
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(recommend_charts_of_a_million_cells)->Unit(benchmark::kMillisecond);

// Through execution and the transaction, undone untimed between runs.
void switch_row_column_of_a_million_cells(benchmark::State& state) {
    Session session = block_session();
    // The chart must exist before the loop, since the timed command names none and this is the
    // only one in the book.
    if (auto done = session.execute("insert.chart", BLOCK); !done) state.SkipWithError(done.error().message().c_str());
    for (auto _ : state) {
        if (auto done = session.execute("chart.switchRowColumn", nlohmann::json::object()); !done)
            state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        // The undo leaves the switch ready to be redone; emptying that list lets the next pass
        // start without it.
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(switch_row_column_of_a_million_cells)->Unit(benchmark::kMillisecond);

}  // namespace
