#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"

// Method choice, the linear programs of the simplex method and the
// branch and bound over integer variables.
namespace orlith_engine::cmd::solver {

// These tolerances decide which vertex and which node win; they are behaviour.
inline constexpr double PIVOT_TOLERANCE = 1e-9;     // a reduced cost, a pivot entry, a degenerate ratio
inline constexpr double RATIO_TIE = 1e-12;          // ratios this close tie
inline constexpr double PHASE_ONE_FEASIBLE = 1e-7;  // times the largest right-hand side
inline constexpr double INTEGRALITY = 1e-6;         // distance to the nearest integer

inline constexpr std::size_t SIMPLEX_NODE_LIMIT = 100'000;
inline constexpr std::size_t NLP_NODE_LIMIT = 200;

// What optimise ends with, and how to read it.
struct Optimised {
    Outcome outcome;
    // The simplex method found the model not linear or not evaluable at the
    // start; the outcome is then Infeasible and says nothing more.
    bool not_linear = false;
    std::optional<EvoStop> evo_stop;  // the evolutionary method only
};

// Checks the bounds and runs the model's method. The integer tolerance is a
// fraction: a node must beat the incumbent by that much of its magnitude. The
// simplex method's pivot work is `work_scale` times its default.
Optimised optimise(Evaluator& evaluator, const Model& model, Goal goal, std::span<const double> start,
                   std::span<const double> lower, std::span<const double> upper, const std::vector<bool>& integer,
                   double target, double integer_tolerance, double work_scale = 1);

// Some lower bound above its upper bound, over the shorter list; NaN is never above.
bool contradictory_bounds(std::span<const double> lower, std::span<const double> upper);

// A dense tableau: rows × width constraint entries, then the objective row,
// row-major. The last column is the right-hand side; the objective row's last
// entry is the negated objective value.
struct Tableau {
    std::size_t rows = 0;
    std::size_t width = 0;
    std::vector<double> cells;  // (rows + 1) × width

    Tableau(std::size_t row_count, std::size_t column_count)
        : rows(row_count), width(column_count), cells((row_count + 1) * column_count, 0.0) {}

    double& at(std::size_t row, std::size_t col) { return cells[row * width + col]; }
    double at(std::size_t row, std::size_t col) const { return cells[row * width + col]; }
    std::span<double> row(std::size_t r) { return {cells.data() + r * width, width}; }
    std::span<double> objective() { return row(rows); }
    double rhs(std::size_t row) const { return at(row, width - 1); }
};

enum class SimplexEnd : std::uint8_t { Optimal, Unbounded, Limit };

// Upper bounds on tableau columns, kept out of the rows: a column at its
// bound is complemented (y → upper − y), so every nonbasic column stays at 0.
struct ColumnBounds {
    std::vector<double> upper;   // per column; infinity where there is none
    std::vector<bool> flipped;   // the column stands for upper − y
};

// Minimises the objective row over the allowed columns, from the given basis
// (one column per row). Each iteration costs (rows + 1) × width work units.
SimplexEnd simplex(Tableau& tableau, std::vector<std::size_t>& basis, const std::vector<bool>& allowed,
                   std::uint64_t& work_budget, ColumnBounds* bounds = nullptr);

// Makes column c a unit column with its 1 in row r; nothing when r is not a
// row, c is outside the tableau or the entry there is exactly 0.
void pivot(Tableau& tableau, std::size_t r, std::size_t c);

// The program within the bounds (minus and plus infinity past their ends),
// by the two-phase simplex method. Spends the program's work budget.
Outcome solve_lp(LinearProgram& program, std::span<const double> lower, std::span<const double> upper);

// Solves a node's relaxation within the node's lower and upper bounds.
using Relaxation = std::function<Outcome(std::span<const double> lower, std::span<const double> upper)>;

// An integer point near a relaxation's point (the node's bounds given), or none.
using Heuristic = std::function<std::optional<Outcome::Solved>(
    std::span<const double> point, std::span<const double> lower, std::span<const double> upper)>;

// The integer variable to branch on when a relaxation's point is whole within
// the integrality tolerance and yet its rounding breaks a row, or none.
using RoundingCheck = std::function<std::optional<std::size_t>(std::span<const double> point)>;

// Over the integer variables, diving into the nearer child and then taking
// the open node of least bound; at most node_limit relaxations. With
// `integral_objective` every integer point's objective is a whole number, so
// a bound counts as the next one up. A heuristic, when given, is asked at
// every node that branches for an incumbent; a rounding check, when given,
// before a nearly whole point becomes one.
Outcome branch_and_bound(std::span<const double> lower, std::span<const double> upper,
                         const std::vector<bool>& integer, std::size_t node_limit, const Relaxation& relaxation,
                         double integer_tolerance, bool integral_objective = false, const Heuristic& heuristic = {},
                         const RoundingCheck& rounding = {});

// A relaxation's point with its integer variables rounded into the node's
// bounds, then moved by single steps of one integer variable and then of two
// in opposite directions, taken while a move brings the rows nearer to
// holding or, once they hold, improves the goal. None when the rows never
// hold, or when the rounded point was repaired before.
class Repair {
public:
    Repair(Evaluator& evaluator, Goal goal, double target, std::vector<bool> integer);
    std::optional<Outcome::Solved> operator()(std::span<const double> relaxed, std::span<const double> lower,
                                              std::span<const double> upper);

private:
    Evaluator& evaluator_;
    Goal goal_;
    double target_;
    std::vector<bool> integer_;
    std::set<std::vector<double>> tried_;
};

// Rows over integer variables alone with whole coefficients hold whole sums:
// their right sides round inward, which no integer point feels and which
// tightens the relaxation.
void round_integral_rows(LinearProgram& program, const std::vector<bool>& integer);

// Every objective coefficient is a whole number on an integer variable and 0 elsewhere.
bool integral_objective(const LinearProgram& program, const std::vector<bool>& integer);

}  // namespace orlith_engine::cmd::solver
