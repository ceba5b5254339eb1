#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_core/addr.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::addr::col_to_letters;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t VARIABLES = 10;
constexpr std::uint32_t FORMULAS = 100;

// Ten variables in A1:J1; L1:L98 are (x_i − i)² terms, each plus half the one
// above; L99 sums them and is minimised; L100 =SUM(A1:J1) is at most 30. An
// evolutionary search that never stalls spends the whole default budget.
Session hundred_formulas() {
    constexpr std::uint32_t TERMS = FORMULAS - 2;
    constexpr std::uint32_t COLUMN = 11;
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t i = 0; i < VARIABLES; ++i) sheet.set_value(0, i, Value::number(0));
    for (std::uint32_t row = 0; row < TERMS; ++row) {
        const std::uint32_t i = row % VARIABLES;
        const std::string term = "(" + col_to_letters(i) + "1-" + std::to_string(i) + ")^2";
        orlith_bench::put_formula(sheet, row, COLUMN, "=" + term + (row > 0 ? "+L" + std::to_string(row) + "/2" : ""));
    }
    orlith_bench::put_formula(sheet, TERMS, COLUMN, "=SUM(L1:L" + std::to_string(TERMS) + ")");
    orlith_bench::put_formula(sheet, TERMS + 1, COLUMN, "=SUM(A1:J1)");
    return orlith_bench::session_of(std::move(book));
}

// The whole command: trial, 20,000 evaluations, the write-back and the saved model.
void solver_command_default_budget(benchmark::State& state) {
    Session session = hundred_formulas();
    const json params{{"objective", "L99"},
                      {"goal", "min"},
                      {"variables", "A1:J1"},
                      {"constraints", {"L100 <= 30", "A1:J1 <= 10"}},
                      {"method", "evolutionary"},
                      {"generationsWithoutImprovement", 100000},
                      {"convergence", 0}};
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        const auto done = session.execute("data.solver", params);
        if (!done) {
            state.SkipWithError(done.error().message().c_str());
            break;
        }
        evaluations = (*done)["evaluations"].get<std::uint64_t>();
        state.PauseTiming();
        (void)session.execute("edit.undo", json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(solver_command_default_budget)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
