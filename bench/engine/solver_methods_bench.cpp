#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/solver/methods.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::addr::col_to_letters;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace solver = orlith_engine::cmd::solver;
namespace whatif = orlith_engine::cmd::whatif;

// Trial runs with the time spent in them, so the method's own share shows.
class TimedRuns final : public solver::TrialSource {
public:
    explicit TimedRuns(whatif::Trial trial) : runs_(std::move(trial)) {}
    std::vector<Value> run(std::span<const whatif::TrialInput> inputs,
                           std::span<const whatif::TrialOutput> outputs) override {
        const auto start = std::chrono::steady_clock::now();
        auto values = runs_.run(inputs, outputs);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return values;
    }
    double seconds = 0;

private:
    solver::TrialRuns runs_;
};

struct Solve {
    Session session;
    solver::Model model;
    solver::Problem problem;
    std::vector<double> start;

    Solve(Workbook book, const json& params) : session(orlith_bench::session_of(std::move(book))) {
        model = solver::parse_model(session, params).value();
        problem = solver::build_problem(model);
        start.assign(model.variables.size(), 0.0);
    }
};

// Ten variables in A1:J1: Σ (x_i − i)² + Σ (x_i − x_{i+1})² / 4 in L1 under
// SUM(A1:J1) <= 30 in L2.
Solve smooth_ten() {
    Workbook book = Workbook::make();
    std::string objective = "=0";
    for (std::uint32_t i = 0; i < 10; ++i) {
        const std::string x = col_to_letters(i) + "1";
        objective += "+(" + x + "-" + std::to_string(i) + ")^2";
        if (i + 1 < 10) objective += "+(" + x + "-" + col_to_letters(i + 1) + "1)^2/4";
        book.sheet_mut(0)->set_value(0, i, Value::number(0));
    }
    orlith_bench::put_formula(*book.sheet_mut(0), 0, 11, objective);
    orlith_bench::put_formula(*book.sheet_mut(0), 1, 11, "=SUM(A1:J1)");
    return Solve(std::move(book), {{"objective", "L1"},
                                   {"goal", "min"},
                                   {"variables", "A1:J1"},
                                   {"nonNegative", false},
                                   {"constraints", {"L2 <= 30"}}});
}

// 200 variables in B1:GS1 between 0 and 3; row i in A(i + 2) is
// SUMSQ(B1:GS1) + i·x_i, at most 1000; A1 sums the variables, maximised.
Solve rows_200() {
    constexpr std::uint32_t N = 200;
    Workbook book = Workbook::make();
    const std::string last = col_to_letters(N);
    for (std::uint32_t col = 1; col <= N; ++col) book.sheet_mut(0)->set_value(0, col, Value::number(0));
    for (std::uint32_t i = 0; i < N; ++i)
        orlith_bench::put_formula(*book.sheet_mut(0), i + 1, 0,
                    "=SUMSQ($B$1:$" + last + "$1)+" + std::to_string(i) + "*" + col_to_letters(i + 1) + "1");
    orlith_bench::put_formula(*book.sheet_mut(0), 0, 0, "=SUM(B1:" + last + "1)");
    return Solve(std::move(book),
                 {{"objective", "A1"},
                  {"goal", "max"},
                  {"variables", "B1:" + last + "1"},
                  {"method", "evolutionary"},
                  {"constraints", {"A2:A201 <= 1000", "B1:" + last + "1 <= 3"}}});
}

// 200 variables between 0 and 3, each constraint the SUMPRODUCT of the
// variables with 200 coefficients, at most 1000; A1 sums the variables,
// maximised. In rows: the variables in B1:GS1, constraint i in A(i + 2) over
// B:GS of its row. In columns, the same model transposed: the variables in
// A2:A201, constraint i in row 1 over rows 2 to 201 of its column.
Solve sumproduct_200(bool columns) {
    constexpr std::uint32_t N = 200;
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    const std::string last_col = col_to_letters(N);
    const std::string last_row = std::to_string(N + 1);
    const std::string variables = columns ? "A2:A" + last_row : "B1:" + last_col + "1";
    const std::string fixed = columns ? "$A$2:$A$" + last_row : "$B$1:$" + last_col + "$1";
    const auto put = [&](std::uint32_t along, std::uint32_t across, Value value) {
        if (columns) sheet.set_value(along, across, std::move(value));
        else sheet.set_value(across, along, std::move(value));
    };
    for (std::uint32_t v = 1; v <= N; ++v) put(v, 0, Value::number(0));
    for (std::uint32_t i = 0; i < N; ++i) {
        for (std::uint32_t v = 1; v <= N; ++v) put(v, i + 1, Value::number((i + v) % 7 + 1));
        const std::string own = columns ? col_to_letters(i + 1) + "2:" + col_to_letters(i + 1) + last_row
                                        : "B" + std::to_string(i + 2) + ":" + last_col + std::to_string(i + 2);
        const std::string formula = "=SUMPRODUCT(" + fixed + "," + own + ")";
        if (columns) orlith_bench::put_formula(sheet, 0, i + 1, formula);
        else orlith_bench::put_formula(sheet, i + 1, 0, formula);
    }
    orlith_bench::put_formula(sheet, 0, 0, "=SUM(" + variables + ")");
    const std::string constraints = columns ? "B1:" + last_col + "1" : "A2:A" + last_row;
    Solve solve(std::move(book), {{"objective", "A1"},
                                  {"goal", "max"},
                                  {"variables", variables},
                                  {"method", "evolutionary"},
                                  {"constraints", {constraints + " <= 1000", variables + " <= 3"}}});
    // The whole budget is spent: the search never stalls.
    solve.model.evo.stall_generations = 100000;
    solve.model.evo.convergence = 0;
    return solve;
}

// Arg 0: the nonlinear method, 1: the evolutionary search (population 100).
void run_method(benchmark::State& state, Solve& solve, std::uint64_t budget) {
    std::uint64_t evaluations = 0;
    double trial_seconds = 0;
    double total_seconds = 0;
    for (auto _ : state) {
        TimedRuns source(whatif::Trial::make(solve.session.docs[0]));
        solver::Evaluator ev{source, std::nullopt, solve.model.variables, solve.problem.rows,
                             solve.model.sheet, solve.model.objective, 0, budget};
        const auto began = std::chrono::steady_clock::now();
        solver::Outcome outcome =
            state.range(0) == 0
                ? solver::nlp(ev, solve.start, solve.problem.lower, solve.problem.upper, 0, solve.model.goal)
                : solver::evolutionary(ev, solve.model.evo, solve.model.goal, solve.start, solve.problem.lower,
                                       solve.problem.upper, solve.problem.integer, 0)
                      .outcome;
        total_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        benchmark::DoNotOptimize(outcome);
        evaluations = ev.evaluations;
        trial_seconds += source.seconds;
        if (!std::holds_alternative<solver::Outcome::Solved>(outcome)) state.SkipWithError("not solved");
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
    state.counters["us_per_evaluation"] =
        1e6 * total_seconds / static_cast<double>(evaluations * static_cast<std::uint64_t>(state.iterations()));
    state.counters["method_share_percent"] = 100 * (total_seconds - trial_seconds) / total_seconds;
}

void solver_methods_smooth_ten(benchmark::State& state) {
    Solve solve = smooth_ten();
    run_method(state, solve, 20000);
}
BENCHMARK(solver_methods_smooth_ten)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void solver_methods_200_rows(benchmark::State& state) {
    Solve solve = rows_200();
    run_method(state, solve, 20000);
}
BENCHMARK(solver_methods_200_rows)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// The evolutionary search spending 20,000 evaluations on the SUMPRODUCT
// model; the second Arg 0: laid out in rows, 1: in columns.
void solver_methods_200_sumproduct(benchmark::State& state) {
    Solve solve = sumproduct_200(state.range(1) == 1);
    run_method(state, solve, 20000);
}
BENCHMARK(solver_methods_200_sumproduct)->Args({1, 0})->Args({1, 1})->Unit(benchmark::kSecond)->Iterations(1);

// One evaluation of the SUMPRODUCT model at a point that moves every
// variable; Arg 0: rows, 1: columns.
void solver_methods_one_evaluation(benchmark::State& state) {
    Solve solve = sumproduct_200(state.range(0) == 1);
    solver::TrialRuns source(whatif::Trial::make(solve.session.docs[0]));
    solver::Evaluator ev{source, std::nullopt, solve.model.variables, solve.problem.rows,
                         solve.model.sheet, solve.model.objective, 0, UINT64_MAX};
    std::vector<double> point(solve.model.variables.size());
    double step = 0;
    for (auto _ : state) {
        step = step >= 3 ? 0 : step + 0.25;
        for (std::size_t i = 0; i < point.size(); ++i) point[i] = (static_cast<double>(i % 5) + step) / 3;
        auto got = ev.eval(point);
        benchmark::DoNotOptimize(got);
    }
    state.counters["rows"] = static_cast<double>(solve.problem.rows.size());
}
BENCHMARK(solver_methods_one_evaluation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
