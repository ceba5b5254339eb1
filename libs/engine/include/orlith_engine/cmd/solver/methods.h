#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"

// The solving methods that need nothing but point evaluations: the nonlinear
// local method ("GRG Nonlinear") and the evolutionary search. Both stop within
// the evaluator's budget and say how they ended.
namespace orlith_engine::cmd::solver {

// A local optimum of the goal inside the box and under the evaluator's rows:
// an augmented Lagrangian around a box-projected gradient descent with
// finite differences. The objective of `Solved` is the minimised form of the
// goal. Infinite bounds leave a side open; lists shorter than the point leave
// the remaining sides open.
Outcome nlp(Evaluator& evaluator, std::span<const double> start, std::span<const double> lower,
            std::span<const double> upper, double target, Goal goal);

// How the evolutionary search ended; no stop when the box was empty and nothing ran.
struct EvoResult {
    Outcome outcome;
    std::optional<EvoStop> evo_stop;
};

// A seeded population search for models that are not smooth; integer
// variables are rounded, never branched on. Runs with the same options on the
// same workbook give the same points.
EvoResult evolutionary(Evaluator& evaluator, const EvoOptions& options, Goal goal, std::span<const double> start,
                       std::span<const double> lower, std::span<const double> upper,
                       const std::vector<bool>& integer, double target);

// The search's random stream: SplitMix64 from `seed` ^ 0x2545F4914F6CDD1D.
class EvoStream {
public:
    explicit EvoStream(std::uint64_t seed) : state_(seed ^ 0x2545F4914F6CDD1DULL) {}

    std::uint64_t draw();
    // In [0, 1), from the top 53 bits of one draw.
    double uniform();
    // A member of a population of `size` (> 0).
    std::size_t index(std::size_t size);
    // A standard normal deviate from two uniforms.
    double normal();

private:
    std::uint64_t state_;
};

// One individual. Objective and violation are plus infinity when not finite.
struct Member {
    std::vector<double> point;
    double objective = 0;  // the minimised form of the goal
    double violation = 0;  // the largest constraint violation
};

// What every member of one search is scored and kept against.
struct EvoSearch {
    Evaluator& evaluator;
    Goal goal = Goal::Min;
    double target = 0;
    std::vector<Sense> senses;  // the evaluator's rows' senses, in row order
    std::vector<double> lower;  // the search box; always finite
    std::vector<double> upper;
    std::vector<bool> integer;
    double tolerance = 0;  // a member violated by at most this is feasible

    // The senses and the tolerance come from the evaluator's rows.
    EvoSearch(Evaluator& evaluator, Goal goal, double target, std::vector<double> lower, std::vector<double> upper,
              std::vector<bool> integer);

    // One evaluation; none once the budget is spent.
    std::optional<Member> score(std::vector<double> point);
    // Into the box, integer variables rounded; no evaluation.
    void repair(std::span<double> point) const;
    bool feasible(const Member& member) const { return member.violation <= tolerance; }
    // Feasible beats infeasible, then the lower objective, or the lower violation; equals never.
    bool better(const Member& c, const Member& b) const;
};

}  // namespace orlith_engine::cmd::solver
