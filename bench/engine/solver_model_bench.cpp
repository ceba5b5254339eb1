#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "alloc_counter.h"
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/optimise.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using orlith_bench::put_formula;
using nlohmann::json;
using orlith_core::addr::col_to_letters;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace solver = orlith_engine::cmd::solver;

constexpr std::uint32_t VARIABLES = 200;

// Variables B1:GS1; row i + 2 holds in A the SUMPRODUCT of the variables with
// 200 coefficients, in B:GS of the same row or, `apart`, of Sheet2; A202 sums
// column A as the objective.
Session sumproduct_model(bool apart) {
    Workbook book = Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Sheet2")));
    const std::string last = col_to_letters(VARIABLES);
    const std::string prefix = apart ? "Sheet2!" : "";
    for (std::uint32_t col = 1; col <= VARIABLES; ++col) book.sheet_mut(0)->set_value(0, col, Value::number(1));
    for (std::uint32_t i = 0; i < VARIABLES; ++i) {
        const std::string row = std::to_string(i + 2);
        auto& coefficients = *book.sheet_mut(apart ? 1 : 0);
        for (std::uint32_t col = 1; col <= VARIABLES; ++col)
            coefficients.set_value(i + 1, col, Value::number((i + col) % 7));
        put_formula(*book.sheet_mut(0), i + 1, 0,
                    "=SUMPRODUCT($B$1:$" + last + "$1," + prefix + "B" + row + ":" + last + row + ")");
    }
    put_formula(*book.sheet_mut(0), VARIABLES + 1, 0, "=SUM(A2:A201)");
    return session_of(std::move(book));
}

json sumproduct_params() {
    return {{"objective", "A202"},
            {"variables", "B1:" + col_to_letters(VARIABLES) + "1"},
            {"constraints", {"A2:A201 <= 1000"}}};
}

// A formula in A1, constants in B1:B200 and 1,000 constraints over them.
json thousand_constraints() {
    json constraints = json::array();
    for (int i = 0; i < 1000; ++i) {
        const std::string row = std::to_string(i % 200 + 1);
        switch (i % 4) {
            case 0: constraints.push_back("B" + row + " <= " + std::to_string(i)); break;
            case 1: constraints.push_back("C" + row + " >= D" + row); break;
            case 2: constraints.push_back("B" + row + " int"); break;
            default: constraints.push_back(json{{"lhs", "C" + row}, {"op", "="}, {"rhs", "=E" + row}}); break;
        }
    }
    return {{"objective", "A1"}, {"variables", "B1:B200"}, {"constraints", std::move(constraints)}};
}

Session constraints_book() {
    Workbook book = Workbook::make();
    put_formula(*book.sheet_mut(0), 0, 0, "=SUM(B1:B200)");
    return session_of(std::move(book));
}

void solver_whole_column_refused(benchmark::State& state) {
    const Session session = constraints_book();
    const Workbook& wb = *session.docs[0].wb;
    const json element = state.range(0) == 0 ? json("A:A <= 1") : json("1:1 >= 0");
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = orlith_bench::allocations();
        auto refused = solver::parse_constraint(wb, 0, element);
        allocations = orlith_bench::allocations() - before;
        benchmark::DoNotOptimize(refused);
        if (refused) state.SkipWithError("accepted");
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(solver_whole_column_refused)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void solver_parse_thousand_constraints(benchmark::State& state) {
    const Session session = constraints_book();
    const json params = thousand_constraints();
    for (auto _ : state) {
        auto model = solver::parse_model(session, params);
        if (!model) state.SkipWithError(model.error().message().c_str());
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(solver_parse_thousand_constraints)->Unit(benchmark::kMillisecond);

void solver_save_and_read_thousand_constraints(benchmark::State& state) {
    const Session session = constraints_book();
    const auto model = solver::parse_model(session, thousand_constraints());
    if (!model) return state.SkipWithError(model.error().message().c_str());
    for (auto _ : state) {
        Workbook wb = *session.docs[0].wb;
        solver::save_model(wb, *model);
        auto read = solver::saved_model(wb, 0);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(solver_save_and_read_thousand_constraints)->Unit(benchmark::kMillisecond);

struct SumproductSolve {
    explicit SumproductSolve(bool apart) : session(sumproduct_model(apart)) {}
    Session session;
    solver::Model model = solver::parse_model(session, sumproduct_params()).value();
    solver::Problem problem = solver::build_problem(model);
    solver::TrialRuns source{orlith_engine::cmd::whatif::Trial::make(session.docs[0])};
    std::vector<double> start = std::vector<double>(VARIABLES, 1.0);

    solver::Evaluator evaluator() {
        return solver::Evaluator{source,       std::nullopt,    model.variables, problem.rows,
                                 model.sheet, model.objective, 0,               UINT64_MAX};
    }
};

// Arg 1: the coefficients on another sheet, so a run copies only the bands of
// the variables and the formulas.
void solver_evaluate_sumproduct_rows(benchmark::State& state) {
    SumproductSolve solve(state.range(0) == 1);
    solver::Evaluator ev = solve.evaluator();
    double x = 0;
    for (auto _ : state) {
        solve.start[0] = ++x;
        auto got = ev.eval(solve.start);
        benchmark::DoNotOptimize(got);
    }
    state.counters["rows"] = static_cast<double>(solve.problem.rows.size());
}
BENCHMARK(solver_evaluate_sumproduct_rows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void solver_linearize_sumproduct_rows(benchmark::State& state) {
    SumproductSolve solve(state.range(0) == 1);
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        solver::Evaluator ev = solve.evaluator();
        auto linear = solver::linearize(ev, solve.start);
        if (!linear) state.SkipWithError("not linear");
        evaluations = ev.evaluations;
        benchmark::DoNotOptimize(linear);
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(solver_linearize_sumproduct_rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The simplex method end to end on the SUMPRODUCT rows: the linearity test's
// 202 evaluations, then the program of 200 variables and 200 rows.
void solver_optimise_sumproduct_simplex(benchmark::State& state) {
    SumproductSolve solve(false);
    solve.model.method = solver::Method::Simplex;
    double status = -1;
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        solver::Evaluator ev = solve.evaluator();
        const solver::Optimised got =
            solver::optimise(ev, solve.model, solve.model.goal, solve.start, solve.problem.lower, solve.problem.upper,
                             solve.problem.integer, solve.model.target, 0);
        status = got.not_linear ? -1 : static_cast<double>(got.outcome.index());
        evaluations = ev.evaluations;
        benchmark::DoNotOptimize(got);
    }
    state.counters["status"] = status;  // 0 solved
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(solver_optimise_sumproduct_simplex)->Unit(benchmark::kMillisecond);

}  // namespace
