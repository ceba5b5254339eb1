#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "resident.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// 1,000,000 numbers down A and 100,000 formulas "=A{n}*2" down B, recalculated.
Session numbers_and_formulas() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1'000'000; ++row) sheet.set_value(row, 0, Value::number(row));
    for (std::uint32_t row = 0; row < 100'000; ++row)
        sheet.set_cell(row, 1, Cell{{}, FormulaRef(Formula::make("=A" + std::to_string(row + 1) + "*2")), 0});
    return orlith_bench::session_of(std::move(book));
}

// 100,000 rows by 10 columns of numbers, recalculated.
Session number_grid() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col) sheet.set_value(row, col, Value::number(row + col));
    return orlith_bench::session_of(std::move(book));
}

// One structural command through execution with its recalculation, undone
// between runs; "peak_MiB" is the resident set it added above the document.
// `before` runs untimed ahead of each run.
void run_command(benchmark::State& state, const char* id, const nlohmann::json& params,
                 Session (*make)() = numbers_and_formulas, const char* before = nullptr,
                 const nlohmann::json& before_params = nlohmann::json::object()) {
    Session session = make();
    long peak = 0;
    for (auto _ : state) {
        if (before != nullptr) {
            state.PauseTiming();
            (void)session.execute(before, before_params);
            state.ResumeTiming();
        }
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        if (auto done = session.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

void insert_row_2(benchmark::State& state) { run_command(state, "home.insertRows", {{"rows", "2:2"}}); }
BENCHMARK(insert_row_2)->Unit(benchmark::kMillisecond)->Iterations(5);

void delete_row_2(benchmark::State& state) { run_command(state, "home.deleteRows", {{"rows", "2:2"}}); }
BENCHMARK(delete_row_2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bands before row 1,000,000 stay shared with the document.
void insert_row_1000000(benchmark::State& state) {
    run_command(state, "home.insertRows", {{"rows", "1000000:1000000"}});
}
BENCHMARK(insert_row_1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ten areas, one recalculation.
void delete_ten_areas(benchmark::State& state) {
    std::string areas;
    for (int i = 1; i <= 10; ++i) areas += (i > 1 ? "," : "") + std::to_string(i * 90'000) + ":" + std::to_string(i * 90'000 + 1);
    run_command(state, "home.deleteRows", {{"rows", areas}});
}
BENCHMARK(delete_ten_areas)->Unit(benchmark::kMillisecond)->Iterations(5);

void move_b_c_before_h(benchmark::State& state) {
    run_command(state, "sheet.moveColumns", {{"cols", "B:C"}, {"before", 7}}, number_grid);
}
BENCHMARK(move_b_c_before_h)->Unit(benchmark::kMillisecond)->Iterations(5);

void insert_cells_b2_c3(benchmark::State& state) {
    run_command(state, "home.insertCells", {{"range", "B2:C3"}}, number_grid);
}
BENCHMARK(insert_cells_b2_c3)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1,000 copied rows inserted at row 2; the copy is taken again before each run.
void insert_copied_1000_rows(benchmark::State& state) {
    run_command(state, "home.insertCopiedCells", {{"at", "A2"}}, number_grid, "edit.copy", {{"range", "1001:2000"}});
}
BENCHMARK(insert_copied_1000_rows)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 conditional formats and 10,000 notes moved by one row inserted at the top.
void shift_features_20000(benchmark::State& state) {
    Sheet sheet = Sheet::make("S");
    auto& comments = sheet.comments.make_mut();
    for (std::uint32_t i = 0; i < 10'000; ++i) {
        auto& format = sheet.cond_formats.emplace_back();
        format.ranges = {orlith_core::addr::RangeRef{{i * 3, 0}, {i * 3 + 1, 2}}};
        comments[orlith_core::addr::CellRef{i * 2, 1}].text = "note";
    }
    for (auto _ : state) {
        state.PauseTiming();
        Sheet copy = sheet.clone();
        state.ResumeTiming();
        orlith_engine::cmd::sheet::shift_sheet_features(copy, false, 0, 1, true);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(shift_features_20000)->Unit(benchmark::kMillisecond);

}  // namespace
