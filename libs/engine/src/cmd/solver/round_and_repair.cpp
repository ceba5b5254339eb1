#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/solver/optimise.h"
#include "point_terms.h"

namespace orlith_engine::cmd::solver {

namespace {

// The most passes over the integer variables, each trying every single move and, when none helps, every pair.
constexpr int REPAIR_PASSES = 4;
constexpr double NEVER = std::numeric_limits<double>::infinity();

// A point's standing: how far its rows are from holding, then its goal.
struct Standing {
    double violation = 0;
    double objective = 0;

    bool better_than(const Standing& other) const {
        if (violation != other.violation) return violation < other.violation;
        return objective < other.objective;
    }
};

std::optional<Standing> standing(Evaluator& evaluator, Goal goal, double target, std::span<const double> point) {
    const auto at = evaluator.eval(point);
    if (!at) return std::nullopt;
    Standing s{0, terms::minimised(goal, target, at->objective)};
    if (!std::isfinite(s.objective)) return Standing{NEVER, NEVER};
    if (terms::rows_hold(*at, evaluator.rows)) return s;
    for (std::size_t j = 0; j < evaluator.rows.size() && j < at->residuals.size(); ++j) {
        const Sense sense = evaluator.rows[j].sense;
        const double off = terms::row_violation(terms::row_value(at->residuals[j], sense), sense);
        s.violation += std::isfinite(off) ? off / at->scales[j] : NEVER;
    }
    return s;
}

}  // namespace

Repair::Repair(Evaluator& evaluator, Goal goal, double target, std::vector<bool> integer)
    : evaluator_(evaluator), goal_(goal), target_(target), integer_(std::move(integer)) {}

std::optional<Outcome::Solved> Repair::operator()(std::span<const double> relaxed, std::span<const double> lower,
                                                  std::span<const double> upper) {
    std::vector<double> point(relaxed.begin(), relaxed.end());
    for (std::size_t j = 0; j < point.size() && j < integer_.size(); ++j)
        if (integer_[j]) point[j] = std::round(point[j]);
    terms::clamp_into(point, lower, upper);
    if (!tried_.insert(point).second) return std::nullopt;
    std::optional<Standing> best = standing(evaluator_, goal_, target_, point);
    if (!best) return std::nullopt;
    std::vector<std::size_t> movable;
    for (std::size_t j = 0; j < point.size() && j < integer_.size(); ++j)
        if (integer_[j]) movable.push_back(j);
    const auto inside = [&](std::size_t j) {
        return (j >= lower.size() || point[j] >= lower[j]) && (j >= upper.size() || point[j] <= upper[j]);
    };
    bool spent = false;  // the evaluation budget
    // Moves the variables by the steps, keeping the point when it stands better.
    const auto try_move = [&](std::span<const std::size_t> vars, std::span<const double> steps) {
        for (std::size_t m = 0; m < vars.size(); ++m) point[vars[m]] += steps[m];
        bool kept = false;
        if (std::all_of(vars.begin(), vars.end(), inside)) {
            const std::optional<Standing> tried = standing(evaluator_, goal_, target_, point);
            spent = !tried;
            kept = tried && tried->better_than(*best);
            if (kept) best = tried;
        }
        if (!kept)
            for (std::size_t m = 0; m < vars.size(); ++m) point[vars[m]] -= steps[m];
        return kept;
    };
    for (int pass = 0; pass < REPAIR_PASSES && !spent; ++pass) {
        bool moved = false;
        for (const std::size_t j : movable)
            for (const double step : {-1.0, 1.0})
                if (!spent) moved = try_move(std::array{j}, std::array{step}) || moved;
        // One up and one down: what a limit on a sum of them needs.
        for (std::size_t a = 0; a < movable.size() && !moved; ++a)
            for (std::size_t b = a + 1; b < movable.size() && !spent; ++b)
                for (const double step : {-1.0, 1.0})
                    if (!spent) moved = try_move(std::array{movable[a], movable[b]}, std::array{step, -step}) || moved;
        if (!moved) break;
    }
    if (best->violation != 0) return std::nullopt;
    return Outcome::Solved{point, best->objective, true};
}

}  // namespace orlith_engine::cmd::solver
