/*
 * Times three commands that deal with defined names: renaming one that many formulas use, listing
 * a thousand, and creating names from a row of labels. Cells and names go straight into the
 * Workbook before a session exists, so the setup adds no undo step. The renaming and creating
 * benchmarks use run_undone to restore the document between runs; the listing repeats on one
 * session as it stands.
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
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// Runs the command, then undoes it outside the timing.
void run_undone(benchmark::State& state, Session& session, const char* id, const json& params) {
    for (auto _ : state) {
        if (auto done = session.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", json::object());
        // Clearing here keeps undone steps from piling up and puts their release outside the
        // timing.
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

// Rate → Tax where 100,000 formula cells "=Rate*A{n}" use it, with the whole recalculation.
void rename_in_100k_formulas(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row) {
        sheet.set_value(row, 0, Value::number(row));
        // Each formula in B reads the number on its own row, so B1 holds "=Rate*A1".
        sheet.set_cell(row, 1, Cell{{}, FormulaRef(Formula::make("=Rate*A" + std::to_string(row + 1))), 0});
    }
    book.names.push_back(DefinedName{.name = "Rate", .scope = {}, .formula = "0.05", .comment = {}});
    Session session = session_of(std::move(book));
    // The value stays 0.05, so the results keep their numbers and only the name changes. The undo
    // brings Rate back; without it the second run would find no name to match oldName.
    run_undone(state, session, "formulas.defineName", {{"name", "Tax"}, {"refersTo", "0.05"}, {"oldName", "Rate"}});
}
BENCHMARK(rename_in_100k_formulas)->Unit(benchmark::kMillisecond);

// 1,000 names over cells and sums, each evaluated.
void name_manager_1000_names(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1'000; ++row) sheet.set_value(row, 0, Value::number(row));
    for (std::uint32_t n = 1; n <= 1'000; ++n) {
        // Odd names point at one cell and even ones sum from the top: N3_ is 2 and N4_ is 0 + 1 +
        // 2 + 3 = 6. The 500 sums read 250,500 cells in all.
        const std::string formula = n % 2 ? "Sheet1!$A$" + std::to_string(n) : "SUM(Sheet1!$A$1:$A$" + std::to_string(n) + ")";
        // The trailing underscore keeps a name such as N3_ from reading as the cell address N3.
        book.names.push_back(DefinedName{.name = "N" + std::to_string(n) + "_", .scope = {}, .formula = formula, .comment = {}});
    }
    Session session = session_of(std::move(book));
    for (auto _ : state) benchmark::DoNotOptimize(session.execute("formulas.nameManager", json::object()));
}
BENCHMARK(name_manager_1000_names)->Unit(benchmark::kMillisecond);

// Labels across all 16,384 columns of row 1, each naming the column below.
void create_from_16384_labels(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    // The last index, 16,383, is column XFD, the right edge of the range used below.
    for (std::uint32_t col = 0; col < 16'384; ++col)
        sheet.set_value(0, col, Value::from("Label " + std::to_string(col)));
    Session session = session_of(std::move(book));
    // Rows 2 to 10 are empty, so only a tenth of the cells in the range are stored.
    run_undone(state, session, "formulas.createFromSelection", {{"range", "A1:XFD10"}});
}
BENCHMARK(create_from_16384_labels)->Unit(benchmark::kMillisecond);

}  // namespace
