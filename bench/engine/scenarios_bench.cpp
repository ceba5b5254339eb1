#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/whatif/scenarios.h"
#include "orlith_engine/session.h"

namespace {

namespace whatif = orlith_engine::cmd::whatif;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;

constexpr int SCENARIOS = 1'000;
constexpr int CELLS = 32;
constexpr std::uint32_t FORMULAS = 1'000;

// 1,000 scenarios on Sheet1, each setting A1:A32 to fractions.
std::vector<whatif::Scenario> full_list() {
    std::string changing;
    for (int k = 1; k <= CELLS; ++k) changing += (k > 1 ? ",A" : "A") + std::to_string(k);
    std::vector<whatif::Scenario> list;
    for (int s = 0; s < SCENARIOS; ++s) {
        whatif::Scenario scenario{"Scenario " + std::to_string(s), "Sheet1", changing, {}, "made for timing"};
        for (int k = 0; k < CELLS; ++k) scenario.values.emplace_back(s + k / 7.0);
        list.push_back(std::move(scenario));
    }
    return list;
}

void scenario_store(benchmark::State& state) {
    const auto list = full_list();
    Workbook wb = Workbook::make();
    for (auto _ : state) {
        whatif::store_scenarios(wb, list);
        benchmark::DoNotOptimize(wb.names.back().formula.data());
    }
    state.counters["formulaBytes"] = static_cast<double>(wb.names.back().formula.size());
}
BENCHMARK(scenario_store)->Unit(benchmark::kMillisecond);

void scenario_load(benchmark::State& state) {
    Workbook wb = Workbook::make();
    whatif::store_scenarios(wb, full_list());
    for (auto _ : state) {
        const auto loaded = whatif::load_scenarios(wb.names);
        if (loaded.size() != SCENARIOS) state.SkipWithError("the list did not read back");
    }
}
BENCHMARK(scenario_load)->Unit(benchmark::kMillisecond);

// Sheet1: A1:A32 the changing cells, B1:B1000 numbers, C1:C1000 formulas each
// reading one changing cell and its row of B; the full list stored.
Session model() {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t k = 0; k < CELLS; ++k) sheet.set_value(k, 0, Value::number(k));
    for (std::uint32_t row = 0; row < FORMULAS; ++row) {
        const std::string n = std::to_string(row + 1);
        sheet.set_value(row, 1, Value::number(row));
        const std::string text = "=$A$" + std::to_string(row % CELLS + 1) + "*2+B" + n;
        orlith_bench::put_formula(sheet, row, 2, text);
    }
    whatif::store_scenarios(book, full_list());
    return orlith_bench::session_of(std::move(book));
}

// Runs the command, then undoes it outside the timing.
void run_undone(benchmark::State& state, Session& session, const char* id, const json& params) {
    for (auto _ : state) {
        if (auto done = session.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

// One load, one replacement and one store of the full list.
void scenario_add_replacing(benchmark::State& state) {
    Session session = model();
    run_undone(state, session, "data.scenarioAdd",
               {{"name", "Scenario 500"}, {"changing", "A1:A32"}, {"replace", true}});
}
BENCHMARK(scenario_add_replacing)->Unit(benchmark::kMillisecond);

// One load and 32 cells typed, with the recalculation of their dependents.
void scenario_show(benchmark::State& state) {
    Session session = model();
    run_undone(state, session, "data.scenarioShow", {{"name", "Scenario 999"}});
}
BENCHMARK(scenario_show)->Unit(benchmark::kMillisecond);

// 1,000 runs of one trial, each changing 32 cells and reading 255 results,
// and a report sheet of 1,000 columns and 292 rows.
void scenario_summary(benchmark::State& state) {
    Session session = model();
    run_undone(state, session, "data.scenarioSummary", {{"resultCells", "C1:C255"}});
}
BENCHMARK(scenario_summary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
