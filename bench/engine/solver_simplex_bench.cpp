#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_engine/cmd/solver/optimise.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"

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

}  // namespace
