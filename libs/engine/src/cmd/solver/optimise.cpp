#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/solver/methods.h"
#include "orlith_engine/cmd/solver/optimise.h"

namespace orlith_engine::cmd::solver {

namespace {

Optimised simplex_method(Evaluator& evaluator, Goal goal, std::span<const double> start,
                         std::span<const double> lower, std::span<const double> upper,
                         const std::vector<bool>& integer, double target, double integer_tolerance) {
    const auto linear = linearize(evaluator, start);
    if (!linear) {
        if (linear.error() == LinearizeFailure::Budget) return {Outcome::Stopped{}, false, std::nullopt};
        return {Outcome::Infeasible{}, true, std::nullopt};
    }
    LinearProgram program = linear_program(*linear, evaluator.rows, goal, target);
    if (std::find(integer.begin(), integer.end(), true) == integer.end())
        return {solve_lp(program, lower, upper), false, std::nullopt};
    const auto relaxation = [&program](std::span<const double> node_lower, std::span<const double> node_upper) {
        return solve_lp(program, node_lower, node_upper);
    };
    return {branch_and_bound(lower, upper, integer, SIMPLEX_NODE_LIMIT, relaxation, integer_tolerance), false,
            std::nullopt};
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
    return branch_and_bound(lower, upper, integer, NLP_NODE_LIMIT, relaxation, integer_tolerance);
}

}  // namespace

Optimised optimise(Evaluator& evaluator, const Model& model, Goal goal, std::span<const double> start,
                   std::span<const double> lower, std::span<const double> upper, const std::vector<bool>& integer,
                   double target, double integer_tolerance) {
    if (contradictory_bounds(lower, upper)) return {Outcome::Infeasible{}, false, std::nullopt};
    switch (model.method) {
        case Method::Simplex:
            return simplex_method(evaluator, goal, start, lower, upper, integer, target, integer_tolerance);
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
