#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/solver.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/cmd/solver/reports.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::addr::col_to_letters;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;
namespace solver = orlith_engine::cmd::solver;
namespace whatif = orlith_engine::cmd::whatif;

// Trial runs counted, over the whole report.
class CountedRuns final : public solver::TrialSource {
public:
    explicit CountedRuns(whatif::Trial trial) : runs_(std::move(trial)) {}
    std::vector<Value> run(std::span<const whatif::TrialInput> inputs,
                           std::span<const whatif::TrialOutput> outputs) override {
        ++count;
        return runs_.run(inputs, outputs);
    }
    std::uint64_t count = 0;

private:
    solver::TrialRuns runs_;
};

// n variables at 1 in B1 onward, each at most 5; A1 = Σ (j + 1)·x_j is maximised
// under A3 = Σ x_j <= 2n.
std::pair<Workbook, json> linear_plan(std::uint32_t n) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    const std::string vars = "B1:" + col_to_letters(n) + "1";
    for (std::uint32_t j = 1; j <= n; ++j) {
        sheet.set_value(0, j, Value::number(1));
        sheet.set_value(1, j, Value::number(j));
    }
    orlith_bench::put_formula(sheet, 0, 0, "=SUMPRODUCT(" + vars + ",B2:" + col_to_letters(n) + "2)");
    orlith_bench::put_formula(sheet, 2, 0, "=SUM(" + vars + ")");
    const json params{{"objective", "A1"},
                      {"variables", vars},
                      {"method", "simplex"},
                      {"constraints", {"A3 <= " + std::to_string(2 * n), vars + " <= 5"}}};
    return {std::move(book), params};
}

// Both reports through "data.solverReport" on ten variables, each on a fresh document.
void solver_reports_answer_and_limits_10(benchmark::State& state) {
    auto [book, params] = linear_plan(10);
    const json request{{"reports", {"answer", "limits"}}, {"model", params}};
    for (auto _ : state) {
        state.PauseTiming();
        orlith_engine::Session session = orlith_bench::session_of(book);
        state.ResumeTiming();
        const auto result = solver::report(session, request);
        if (!result) state.SkipWithError(result.error().message().c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(solver_reports_answer_and_limits_10)->Unit(benchmark::kMillisecond);

// The Limits report of 200 variables under the default budget: its trial runs
// must stay within 2n(n + 3) + n + 1.
void solver_reports_limits_200(benchmark::State& state) {
    constexpr std::uint64_t N = 200;
    auto [book, params] = linear_plan(N);
    orlith_engine::Session session = orlith_bench::session_of(std::move(book));
    solver::ReportInput input;
    input.model = solver::parse_model(session, params).value();
    input.problem = solver::build_problem(input.model);
    input.start.assign(N, 1.0);
    input.final.assign(N, 1.0);
    const auto& doc = session.docs[0];
    std::uint64_t runs = 0;
    for (auto _ : state) {
        CountedRuns trial(whatif::Trial::make(doc));
        const auto cells = solver::limits_report(*doc.wb->sheet(0), trial, input);
        if (!cells) state.SkipWithError(cells.error().message().c_str());
        benchmark::DoNotOptimize(cells);
        runs = trial.count;
    }
    const std::uint64_t bound = 2 * N * (N + 3) + N + 1;
    state.counters["evaluations"] = static_cast<double>(runs);
    state.counters["bound"] = static_cast<double>(bound);
    if (runs > bound) state.SkipWithError("more evaluations than the bound");
}
BENCHMARK(solver_reports_limits_200)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
