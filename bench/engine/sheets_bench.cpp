#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using orlith_bench::put_formula;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t ROWS = 40'000;

// Sheets S1 to S5, each with 40,000 numbers down A and 40,000 formulas down B:
// those of S1 read Data!A{n}, the others their own A{n}; `with_data` adds the
// sheet Data (40,000 numbers) in front.
Workbook five_formula_sheets(bool with_data) {
    Workbook book = Workbook::make();
    book.sheets.clear();
    if (with_data) {
        Sheet data = Sheet::make("Data");
        for (std::uint32_t row = 0; row < ROWS; ++row) data.set_value(row, 0, Value::number(row));
        book.sheets.emplace_back(std::move(data));
    }
    for (int i = 1; i <= 5; ++i) {
        Sheet sheet = Sheet::make("S" + std::to_string(i));
        for (std::uint32_t row = 0; row < ROWS; ++row) {
            const std::string n = std::to_string(row + 1);
            sheet.set_value(row, 0, Value::number(row));
            put_formula(sheet, row, 1, i == 1 && with_data ? "=Data!A" + n + "*2" : "=A" + n + "*2");
        }
        book.sheets.emplace_back(std::move(sheet));
    }
    return book;
}

// One command through execution with its recalculation, undone between runs.
void run_command(benchmark::State& state, Session& session, const char* id, const nlohmann::json& params) {
    for (auto _ : state) {
        if (auto done = session.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

// 40,000 of 200,000 formulas name the renamed sheet.
void rename_sheet_named_by_40000_formulas(benchmark::State& state) {
    Session session = session_of(five_formula_sheets(true));
    run_command(state, session, "sheet.rename", {{"sheet", "Data"}, {"name", "Q1 Data"}});
}
BENCHMARK(rename_sheet_named_by_40000_formulas)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every one of the 200,000 formulas is rebuilt.
void delete_sheet_beside_200000_formulas(benchmark::State& state) {
    Workbook book = five_formula_sheets(false);
    book.sheets.emplace_back(Sheet::make("Gone"));
    Session session = session_of(std::move(book));
    run_command(state, session, "home.deleteSheet", {{"sheet", "Gone"}});
}
BENCHMARK(delete_sheet_beside_200000_formulas)->Unit(benchmark::kMillisecond)->Iterations(5);

// The copy shares the source's bands.
void copy_sheet_of_1000000_numbers(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1'000'000; ++row) sheet.set_value(row, 0, Value::number(row));
    Session session = session_of(std::move(book));
    run_command(state, session, "sheet.move", {{"sheet", 0}, {"to", 1}, {"copy", true}});
}
BENCHMARK(copy_sheet_of_1000000_numbers)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
