#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using orlith_bench::put_formula;
using nlohmann::json;
using orlith_core::addr::col_to_letters;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t SIDE = 1'000;

// The sum of one of Sheet1's rows of 1,000 numbers.
std::string row_sum(std::uint32_t row) {
    const std::string n = std::to_string(row + 1);
    return "SUM(Sheet1!A" + n + ":" + col_to_letters(SIDE - 1) + n + ")";
}

// Sheet1: 1,000 x 1,000 numbers. Sheet2: A1 the input cell, E1:CZ1 100 formulas
// reading it and one row of Sheet1 each (a one-variable table's top edge), D2:D1001
// the table's 1,000 input values, and in column 206 a two-variable corner over A2
// and A3 with 316 row values to its right and 316 column values below it.
Session model() {
    Workbook book = Workbook::make();
    auto& numbers = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < SIDE; ++row)
        for (std::uint32_t col = 0; col < SIDE; ++col) numbers.set_value(row, col, Value::number(row + col));
    auto model = orlith_model::sheet::Sheet::make("Sheet2");
    model.set_value(0, 0, Value::number(1));
    for (std::uint32_t k = 0; k < 100; ++k) put_formula(model, 0, 4 + k, "=$A$1*" + row_sum(k));
    for (std::uint32_t row = 1; row <= SIDE; ++row) model.set_value(row, 3, Value::number(row));
    put_formula(model, 0, 206, "=$A$2*" + row_sum(0) + "+$A$3");
    for (std::uint32_t k = 1; k <= 316; ++k) {
        model.set_value(0, 206 + k, Value::number(k));
        model.set_value(k, 206, Value::number(k * 10));
    }
    book.sheets.push_back(SheetHandle(std::move(model)));
    return orlith_bench::session_of(std::move(book));
}

// Runs the command, which must answer `want` under `key`, then undoes it outside the timing.
void run_undone(benchmark::State& state, Session& session, const char* id, const json& params, const char* key,
                const json& want) {
    for (auto _ : state) {
        // Timing may not be paused once the run is skipped.
        if (auto done = session.execute(id, params); !done) {
            state.SkipWithError(done.error().message().c_str());
            break;
        } else if ((*done)[key] != want) {
            state.SkipWithError(("unexpected " + done->dump()).c_str());
            break;
        }
        state.PauseTiming();
        (void)session.execute("edit.undo", json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

// 1,000 runs of 100 formulas, 100,000 body cells written in one edit.
void data_table_one_variable(benchmark::State& state) {
    Session session = model();
    const json params = {{"range", "Sheet2!D1:" + col_to_letters(103) + "1001"}, {"columnInput", "Sheet2!A1"}};
    run_undone(state, session, "data.dataTable", params, "cells", 100'000);
}
BENCHMARK(data_table_one_variable)->Unit(benchmark::kMillisecond)->Iterations(3);

// 316 x 316 runs of the corner formula.
void data_table_two_variable(benchmark::State& state) {
    Session session = model();
    const std::string corner = col_to_letters(206);
    const std::string far = col_to_letters(206 + 316);
    run_undone(state, session, "data.dataTable",
               {{"range", "Sheet2!" + corner + "1:" + far + "317"}, {"rowInput", "Sheet2!A2"},
                {"columnInput", "Sheet2!A3"}},
               "cells", 316 * 316);
    state.counters["usPerRun"] = benchmark::Counter(
        316.0 * 316.0 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(data_table_two_variable)->Unit(benchmark::kSecond)->Iterations(1);

void trial_make(benchmark::State& state) {
    Session session = model();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::cmd::whatif::Trial::make(session.docs[0]));
}
BENCHMARK(trial_make)->Unit(benchmark::kMillisecond);

// A 1,000 x 1,000 body is refused before any run.
void data_table_too_large(benchmark::State& state) {
    Session session = model();
    const json params = {{"range", "Sheet1!A1:" + col_to_letters(SIDE) + std::to_string(SIDE + 1)},
                         {"columnInput", "Sheet2!A1"}};
    for (auto _ : state) {
        auto done = session.execute("data.dataTable", params);
        if (done) state.SkipWithError("the table was accepted");
    }
}
BENCHMARK(data_table_too_large)->Unit(benchmark::kMicrosecond);

// 1,000 formulas, 10 of them fed by the changing cell; the set cell never shows
// a number, so the search makes all 10,001 evaluations.
void goal_seek_to_the_cap(benchmark::State& state) {
    Workbook book = Workbook::make();
    book.calc.max_iterations = 1'000'000;
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1));
    for (std::uint32_t row = 0; row < 999; ++row) {
        sheet.set_value(row, 1, Value::number(row));
        const std::string n = std::to_string(row + 1);
        put_formula(sheet, row, 2, row < 10 ? "=$A$1*B" + n : "=B" + n + "*2");
    }
    put_formula(sheet, 0, 3, "=SUM(C1:C10)/0");
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));
    run_undone(state, session, "data.goalSeek", {{"set", "D1"}, {"changing", "A1"}, {"to", 5}}, "iterations",
               10'000);
}
BENCHMARK(goal_seek_to_the_cap)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t LIST_ROWS = 100'000;
constexpr std::uint32_t LIST_COLS = 10;
const char* const REGIONS[] = {"East", "West", "North", "South", "eastern"};

// Sheet1 A1:J100001: labels C0..C9 over a region text, a number, an item text
// and seven more numbers a row; criteria from column V on.
Workbook filter_list() {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t col = 0; col < LIST_COLS; ++col) sheet.set_value(0, col, Value::from("C" + std::to_string(col)));
    for (std::uint32_t row = 1; row <= LIST_ROWS; ++row) {
        sheet.set_value(row, 0, Value::from(REGIONS[row % 5]));
        sheet.set_value(row, 1, Value::number(row % 1'000));
        sheet.set_value(row, 2, Value::from("item" + std::to_string(row % 5'000)));
        for (std::uint32_t col = 3; col < LIST_COLS; ++col)
            sheet.set_value(row, col, Value::number((row * 7 + col) % 50));
    }
    return book;
}

const std::string LIST = "A1:J" + std::to_string(LIST_ROWS + 1);

// Region begins with "east", item not like item7*; unique records only.
Session text_criteria() {
    Workbook book = filter_list();
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 21, Value::from("C0"));
    sheet.set_value(0, 22, Value::from("C2"));
    sheet.set_value(1, 21, Value::from("east"));
    sheet.set_value(1, 22, Value::from("<>item7*"));
    return session_of(std::move(book));
}

void advanced_filter_in_place(benchmark::State& state) {
    Session session = text_criteria();
    run_undone(state, session, "data.advancedFilter", {{"range", LIST}, {"criteria", "V1:W2"}, {"unique", true}},
               "matched", 1'956);
}
BENCHMARK(advanced_filter_in_place)->Unit(benchmark::kMillisecond)->Iterations(3);

void advanced_filter_to_a_copy(benchmark::State& state) {
    Session session = text_criteria();
    run_undone(state, session, "data.advancedFilter",
               {{"range", LIST}, {"criteria", "V1:W2"}, {"unique", true}, {"copyTo", "Y1"}}, "matched", 1'956);
}
BENCHMARK(advanced_filter_to_a_copy)->Unit(benchmark::kMillisecond)->Iterations(3);

// One shift and one evaluation a row.
void advanced_filter_computed(benchmark::State& state) {
    Workbook book = filter_list();
    put_formula(*book.sheet_mut(0), 1, 21, "=B2>500");
    Session session = session_of(std::move(book));
    run_undone(state, session, "data.advancedFilter", {{"range", LIST}, {"criteria", "V1:V2"}}, "matched", 49'900);
}
BENCHMARK(advanced_filter_computed)->Unit(benchmark::kMillisecond)->Iterations(3);

// Four sources of 25,000 rows x 10 columns on Sheet2, labelled r0..r4999 down
// and c0..c8 across, consolidated onto Sheet1.
void consolidate_by_labels(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto sources = orlith_model::sheet::Sheet::make("Sheet2");
    json ranges = json::array();
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::uint32_t left = k * 12;
        for (std::uint32_t col = 1; col < 10; ++col)
            sources.set_value(0, left + col, Value::from("c" + std::to_string((col + k) % 9)));
        for (std::uint32_t row = 1; row < 25'000; ++row) {
            sources.set_value(row, left, Value::from("r" + std::to_string((row * 7 + k) % 5'000)));
            for (std::uint32_t col = 1; col < 10; ++col) sources.set_value(row, left + col, Value::number(row + col));
        }
        ranges.push_back("Sheet2!" + col_to_letters(left) + "1:" + col_to_letters(left + 9) + "25000");
    }
    book.sheets.push_back(SheetHandle(std::move(sources)));
    Session session = session_of(std::move(book));
    run_undone(state, session, "data.consolidate",
               {{"sources", ranges}, {"destination", "A1"}, {"topRow", true}, {"leftColumn", true}}, "rows", 5'000);
}
BENCHMARK(consolidate_by_labels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
