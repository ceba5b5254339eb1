#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace orlith_engine::cmd::solver {

namespace outcome {
// A point the method accepts; `converged` is false when it stopped at a limit.
// The objective is the minimised form of the goal.
struct Solved {
    std::vector<double> point;
    double objective = 0;
    bool converged = false;
};
struct Infeasible {};
struct Unbounded {};
// A limit was reached before any feasible point.
struct Stopped {};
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
