// Linear and integer programs against GLPK's status and optimal objective
// (tools/solver_lp_golden.py writes the golden file).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/solver/optimise.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "solver_lp_golden.h"

namespace {

using nlohmann::json;
namespace solver = orlith_engine::cmd::solver;
using solver::Outcome;
using solver::Sense;

constexpr double INF = std::numeric_limits<double>::infinity();

solver::LinearProgram program_of(const json& golden) {
    solver::LinearProgram program{golden["objective"].get<std::vector<double>>(), {}, 2'000'000'000};
    for (const json& row : golden["rows"])
        program.rows.push_back({row["a"].get<std::vector<double>>(), solver_lp_golden::sense_of(row),
                                row["rhs"].get<double>()});
    return program;
}

// Every row and bound holds at the point, within a millionth of the row's scale.
bool feasible(const solver::LinearProgram& program, std::span<const double> lower, std::span<const double> upper,
              std::span<const double> x) {
    for (const auto& row : program.rows) {
        double value = 0;
        double scale = 1 + std::abs(row.rhs);
        for (std::size_t i = 0; i < x.size(); ++i) {
            value += row.coefficients[i] * x[i];
            scale += std::abs(row.coefficients[i] * x[i]);
        }
        const double slack = 1e-6 * scale;
        if ((row.sense != Sense::Ge && value > row.rhs + slack) || (row.sense != Sense::Le && value < row.rhs - slack))
            return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] < lower[i] - 1e-9 || x[i] > upper[i] + 1e-9) return false;
    return true;
}

TEST(SolverLpGolden, StatusAndObjectiveMatchGlpk) {
    int cases = 0;
    for (const json& golden : solver_lp_golden::instances()) {
        ++cases;
        solver::LinearProgram program = program_of(golden);
        const std::vector<double> lower = solver_lp_golden::bounds_of(golden["lower"], -INF);
        const std::vector<double> upper = solver_lp_golden::bounds_of(golden["upper"], INF);
        const std::vector<bool> integer = golden["integer"].get<std::vector<bool>>();
        const bool integral = std::find(integer.begin(), integer.end(), true) != integer.end();
        const Outcome got =
            integral ? solver::branch_and_bound(
                           lower, upper, integer, solver::SIMPLEX_NODE_LIMIT,
                           [&](std::span<const double> lo, std::span<const double> hi) {
                               return solver::solve_lp(program, lo, hi);
                           },
                           0)
                     : solver::solve_lp(program, lower, upper);
        const std::string status = golden["status"];
        if (status == "infeasible") {
            EXPECT_TRUE(std::holds_alternative<Outcome::Infeasible>(got)) << "instance " << cases;
        } else if (status == "unbounded") {
            EXPECT_TRUE(std::holds_alternative<Outcome::Unbounded>(got)) << "instance " << cases;
        } else {
            const auto* solved = std::get_if<Outcome::Solved>(&got);
            ASSERT_TRUE(solved) << "instance " << cases;
            EXPECT_TRUE(solved->converged) << "instance " << cases;
            const double want = golden["value"];
            EXPECT_LE(std::abs(solved->objective - want), 1e-7 * std::max(1.0, std::abs(want)))
                << "instance " << cases << ": " << solved->objective << " against " << want;
            EXPECT_TRUE(feasible(program, lower, upper, solved->point)) << "instance " << cases;
        }
    }
    EXPECT_EQ(cases, 200);
}

}  // namespace
