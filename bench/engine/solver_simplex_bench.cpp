#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <utility>
#include <variant>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/solver/optimise.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/session.h"

namespace {

namespace solver = orlith_engine::cmd::solver;
using solver::LinearProgram;
using solver::Outcome;
using solver::Sense;

constexpr std::uint64_t SOLVE_BUDGET = 2'000'000'000;

// 0 optimal, 1 infeasible, 2 unbounded, 3 stopped; optimal and not converged is 4.
double status_code(const Outcome& outcome) {
    if (const auto* solved = std::get_if<Outcome::Solved>(&outcome)) return solved->converged ? 0 : 4;
    return static_cast<double>(outcome.index());
}

// Every coefficient non-zero; the rows hold at x = 1, so phase 1 has work when
// some are ≥ or =.
LinearProgram dense_program(std::size_t variables, std::size_t rows, bool mixed_senses) {
    std::mt19937 draw(226);
    std::uniform_real_distribution<double> coefficient(1, 10);
    std::uniform_real_distribution<double> signed_coefficient(-5, 5);
    LinearProgram program{{}, {}, SOLVE_BUDGET};
    for (std::size_t i = 0; i < variables; ++i) program.objective.push_back(-coefficient(draw));
    for (std::size_t r = 0; r < rows; ++r) {
        solver::LpRow row;
        double at_one = 0;
        for (std::size_t i = 0; i < variables; ++i) {
            row.coefficients.push_back(mixed_senses ? signed_coefficient(draw) : coefficient(draw));
            at_one += row.coefficients.back();
        }
        row.sense = !mixed_senses || r % 3 == 0 ? Sense::Le : r % 3 == 1 ? Sense::Ge : Sense::Eq;
        row.rhs = row.sense == Sense::Le ? at_one + 10 : row.sense == Sense::Ge ? at_one - 10 : at_one;
        program.rows.push_back(std::move(row));
    }
    return program;
}

void solve_and_count(benchmark::State& state, const LinearProgram& source, std::span<const double> lower,
                     std::span<const double> upper) {
    double status = -1;
    std::uint64_t work = 0;
    for (auto _ : state) {
        LinearProgram program = source;
        const Outcome got = solver::solve_lp(program, lower, upper);
        status = status_code(got);
        work = SOLVE_BUDGET - program.work_budget;
        benchmark::DoNotOptimize(got);
    }
    state.counters["status"] = status;
    state.counters["work_units"] = static_cast<double>(work);
}

void solver_dense_lp_50_by_50(benchmark::State& state) {
    const LinearProgram program = dense_program(50, 50, false);
    const std::vector<double> lower(50, 0.0);
    solve_and_count(state, program, lower, {});
}
BENCHMARK(solver_dense_lp_50_by_50)->Unit(benchmark::kMillisecond);

// 200 variables, 1,000 rows of every sense, boxes on half the variables:
// solves or stops at the solve's budget.
void solver_lp_200_by_1000(benchmark::State& state) {
    const LinearProgram program = dense_program(200, 1000, true);
    std::vector<double> lower(200, 0.0);
    std::vector<double> upper(200, std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < 200; i += 2) upper[i] = 50;
    solve_and_count(state, program, lower, upper);
}
BENCHMARK(solver_lp_200_by_1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 0-1 knapsack of 20 items, half the total weight for capacity.
void solver_knapsack_20_items(benchmark::State& state) {
    std::mt19937 draw(20);
    std::uniform_int_distribution<int> weight(5, 60);
    std::uniform_int_distribution<int> value(10, 90);
    LinearProgram program{{}, {{{}, Sense::Le, 0}}, 0};
    for (int i = 0; i < 20; ++i) {
        program.objective.push_back(-value(draw));
        program.rows[0].coefficients.push_back(weight(draw));
        program.rows[0].rhs += program.rows[0].coefficients.back() / 2;
    }
    const std::vector<double> lower(20, 0.0);
    const std::vector<double> upper(20, 1.0);
    const std::vector<bool> integer(20, true);
    double status = -1;
    std::size_t nodes = 0;
    for (auto _ : state) {
        program.work_budget = SOLVE_BUDGET;
        nodes = 0;
        const auto relaxation = [&](std::span<const double> node_lower, std::span<const double> node_upper) {
            ++nodes;
            return solver::solve_lp(program, node_lower, node_upper);
        };
        const Outcome got =
            solver::branch_and_bound(lower, upper, integer, solver::SIMPLEX_NODE_LIMIT, relaxation, 0);
        status = status_code(got);
        benchmark::DoNotOptimize(got);
    }
    state.counters["status"] = status;
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(solver_knapsack_20_items)->Unit(benchmark::kMillisecond);

// The dense program of 100 variables and 100 rows laid out in a sheet and
// solved by the command: variables B1:CW1, row i + 2 holding its coefficients in
// B:CW, its SUMPRODUCT with the variables in A and its bound in CX; the
// objective's coefficients in B102:CW102 and their SUMPRODUCT in A102.
void solver_dense_lp_100_command(benchmark::State& state) {
    using orlith_core::addr::col_to_letters;
    using orlith_core::value::Value;
    constexpr std::uint32_t N = 100;
    const LinearProgram program = dense_program(N, N, false);
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    const std::string last = col_to_letters(N);
    const std::string variables = "$B$1:$" + last + "$1";
    for (std::uint32_t col = 1; col <= N; ++col) sheet.set_value(0, col, Value::number(0));
    const auto put_row = [&](std::uint32_t row, const std::vector<double>& coefficients) {
        const std::string at = std::to_string(row + 1);
        for (std::uint32_t col = 1; col <= N; ++col) sheet.set_value(row, col, Value::number(coefficients[col - 1]));
        orlith_bench::put_formula(sheet, row, 0, "=SUMPRODUCT(" + variables + ",B" + at + ":" + last + at + ")");
    };
    for (std::uint32_t r = 0; r < N; ++r) {
        put_row(r + 1, program.rows[r].coefficients);
        sheet.set_value(r + 1, N + 1, Value::number(program.rows[r].rhs));
    }
    std::vector<double> objective;
    for (const double c : program.objective) objective.push_back(-c);
    put_row(N + 1, objective);
    orlith_engine::Session session = orlith_bench::session_of(std::move(book));
    const std::string bounds = col_to_letters(N + 1);
    const nlohmann::json params{{"objective", "A" + std::to_string(N + 2)},
                                {"goal", "max"},
                                {"variables", "B1:" + last + "1"},
                                {"method", "simplex"},
                                {"constraints", {"A2:A" + std::to_string(N + 1) + " <= " + bounds + "2:" + bounds +
                                                 std::to_string(N + 1)}}};
    std::string status;
    for (auto _ : state) {
        const auto done = session.execute("data.solver", params);
        if (!done) {
            state.SkipWithError(done.error().message().c_str());
            break;
        }
        status = (*done)["status"].get<std::string>();
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
    state.counters["optimal"] = status == "optimal" ? 1 : 0;
    state.SetLabel(status);
}
BENCHMARK(solver_dense_lp_100_command)->Unit(benchmark::kMillisecond);

}  // namespace
