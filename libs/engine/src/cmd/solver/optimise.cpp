#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/solver/methods.h"
#include "orlith_engine/cmd/solver/optimise.h"

namespace orlith_engine::cmd::solver {

namespace {

// How far past a whole number a right side may lie by rounding and still
// count as it, relative to 1 + |rhs|.
constexpr double INTEGRAL_ROW_SLACK = 1e-9;
// How far a rounded point may leave a row, relative to 1 + |rhs| + its terms' size.
constexpr double ROUNDED_ROW_SLACK = 1e-6;

// Every nonzero coefficient is a whole number on an integer variable.
bool whole_on_integers(std::span<const double> coefficients, const std::vector<bool>& integer) {
    for (std::size_t j = 0; j < coefficients.size(); ++j) {
        const double a = coefficients[j];
        if (a != 0 && (j >= integer.size() || !integer[j] || a != std::round(a))) return false;
    }
    return true;
}

// Where rounding the integer variables of the point leaves a row by more than
// a millionth of 1 + |rhs| + the size of its terms, the variable whose
// rounding moves that row most. A big-M row x − M·y ≤ 0 turns a y of 4e-8,
// whole within the integrality tolerance, into a break of 40.
std::optional<std::size_t> rounding_breaks_row(const LinearProgram& program, const std::vector<bool>& integer,
                                               std::span<const double> point) {
    const auto is_integer = [&integer](std::size_t j) { return j < integer.size() && integer[j]; };
    for (const LpRow& row : program.rows) {
        const std::size_t n = std::min(row.coefficients.size(), point.size());
        double sum = 0;
        double size = 1 + std::abs(row.rhs);
        for (std::size_t j = 0; j < n; ++j) {
            const double term = row.coefficients[j] * (is_integer(j) ? std::round(point[j]) : point[j]);
            sum += term;
            size += std::abs(term);
        }
        const double off = row.sense == Sense::Le   ? sum - row.rhs
                           : row.sense == Sense::Ge ? row.rhs - sum
                                                    : std::abs(sum - row.rhs);
        if (!(off > ROUNDED_ROW_SLACK * size)) continue;
        std::optional<std::size_t> most;
        double moved = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (!is_integer(j)) continue;
            const double move = std::abs(row.coefficients[j] * (point[j] - std::round(point[j])));
            if (move > moved) {
                most = j;
                moved = move;
            }
        }
        if (most) return most;
    }
    return std::nullopt;
}

// The simplex method's answer as the workbook computes it: a point where the
// objective or a row is off the linear model means the model was not linear.
Optimised verified(Evaluator& evaluator, const LinearModel& linear, Outcome outcome) {
    auto* solved = std::get_if<Outcome::Solved>(&outcome);
    if (!solved) return {std::move(outcome), false, std::nullopt};
    const auto at = evaluator.eval(solved->point);
    if (!at) {
        solved->converged = false;
        solved->limit = Limit::Evaluations;
        return {std::move(outcome), false, std::nullopt};
    }
    if (!follows_model(*at, linear, solved->point)) return {Outcome::Infeasible{}, true, std::nullopt};
    return {std::move(outcome), false, std::nullopt};
}

Optimised simplex_method(Evaluator& evaluator, Goal goal, std::span<const double> start,
                         std::span<const double> lower, std::span<const double> upper,
                         const std::vector<bool>& integer, double target, double integer_tolerance,
                         double work_scale) {
    const auto linear = linearize(evaluator, start, lower, upper);
    if (!linear) {
        if (linear.error() == LinearizeFailure::Budget) return {Outcome::Stopped{}, false, std::nullopt};
        return {Outcome::Infeasible{}, true, std::nullopt};
    }
    LinearProgram program = linear_program(*linear, evaluator.rows, goal, target);
    program.work_budget = orlith_core::num::saturating_cast<std::uint64_t>(
        static_cast<double>(program.work_budget) * work_scale);
    if (std::find(integer.begin(), integer.end(), true) == integer.end())
        return verified(evaluator, *linear, solve_lp(program, lower, upper));
    round_integral_rows(program, integer);
    const auto relaxation = [&program](std::span<const double> node_lower, std::span<const double> node_upper) {
        return solve_lp(program, node_lower, node_upper);
    };
    const auto rounding = [&program, &integer](std::span<const double> point) {
        return rounding_breaks_row(program, integer, point);
    };
    return verified(evaluator, *linear,
                    branch_and_bound(lower, upper, integer, SIMPLEX_NODE_LIMIT, relaxation, integer_tolerance,
                                     integral_objective(program, integer), {}, rounding));
}

Outcome nonlinear_method(Evaluator& evaluator, Goal goal, std::span<const double> start,
                           std::span<const double> lower, std::span<const double> upper,
                           const std::vector<bool>& integer, double target, double integer_tolerance) {
    if (std::find(integer.begin(), integer.end(), true) == integer.end())
        return nlp(evaluator, start, lower, upper, target, goal);
    // Each node starts from the start point moved into the node's box.
    const auto relaxation = [&](std::span<const double> node_lower, std::span<const double> node_upper) {
        std::vector<double> from(start.begin(), start.end());
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (i < node_lower.size()) from[i] = std::max(from[i], node_lower[i]);
            if (i < node_upper.size()) from[i] = std::min(from[i], node_upper[i]);
        }
        return nlp(evaluator, from, node_lower, node_upper, target, goal);
    };
    return branch_and_bound(lower, upper, integer, NLP_NODE_LIMIT, relaxation, integer_tolerance, false,
                            Repair(evaluator, goal, target, integer));
}

}  // namespace

void round_integral_rows(LinearProgram& program, const std::vector<bool>& integer) {
    for (LpRow& row : program.rows) {
        if (row.sense == Sense::Eq || !whole_on_integers(row.coefficients, integer)) continue;
        const double slack = INTEGRAL_ROW_SLACK * std::max(1.0, std::abs(row.rhs));
        row.rhs = row.sense == Sense::Le ? std::floor(row.rhs + slack) : std::ceil(row.rhs - slack);
    }
}

bool integral_objective(const LinearProgram& program, const std::vector<bool>& integer) {
    return whole_on_integers(program.objective, integer);
}

Optimised optimise(Evaluator& evaluator, const Model& model, Goal goal, std::span<const double> start,
                   std::span<const double> lower, std::span<const double> upper, const std::vector<bool>& integer,
                   double target, double integer_tolerance, double work_scale) {
    if (contradictory_bounds(lower, upper)) return {Outcome::Infeasible{}, false, std::nullopt};
    switch (model.method) {
        case Method::Simplex:
            return simplex_method(evaluator, goal, start, lower, upper, integer, target, integer_tolerance,
                                  work_scale);
        case Method::Grg:
            return {nonlinear_method(evaluator, goal, start, lower, upper, integer, target, integer_tolerance), false,
                    std::nullopt};
        case Method::Evolutionary: {
            EvoResult evo = evolutionary(evaluator, model.evo, goal, start, lower, upper, integer, target);
            return {std::move(evo.outcome), false, evo.evo_stop};
        }
    }
    return {Outcome::Infeasible{}, false, std::nullopt};
}

}  // namespace orlith_engine::cmd::solver
