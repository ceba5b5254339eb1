#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace orlith_engine::cmd::solver {

// The limit that ended a search early.
enum class Limit : std::uint8_t { Evaluations, Nodes, Work };

namespace outcome {
// A point the method accepts; `converged` is false when it stopped at a limit.
// The objective is the minimised form of the goal.
struct Solved {
    std::vector<double> point;
    double objective = 0;
    bool converged = false;
    // Set when a limit ended the search: which one, and for branch and bound
    // the least objective any unexplored node could still reach.
    std::optional<Limit> limit;
    std::optional<double> bound;

    Solved() = default;
    Solved(std::vector<double> at, double value, bool finished, std::optional<Limit> stopped_by = std::nullopt,
           std::optional<double> least = std::nullopt)
        : point(std::move(at)), objective(value), converged(finished), limit(stopped_by), bound(least) {}
};
struct Infeasible {};
struct Unbounded {};
// A limit was reached before any feasible point.
struct Stopped {
    Limit limit = Limit::Evaluations;
};
}  // namespace outcome

// What a solving method ends with.
struct Outcome : std::variant<outcome::Solved, outcome::Infeasible, outcome::Unbounded, outcome::Stopped> {
    using Solved = outcome::Solved;
    using Infeasible = outcome::Infeasible;
    using Unbounded = outcome::Unbounded;
    using Stopped = outcome::Stopped;
    using variant::variant;
};

// Why the evolutionary search stopped.
enum class EvoStop : std::uint8_t { Converged = 0, Stalled = 1, Budget = 2 };

}  // namespace orlith_engine::cmd::solver
