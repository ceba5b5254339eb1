/*
 * Tests the solver's numerical layers from the bottom up: the two-phase simplex method on small
 * linear programs and raw tableaus, branch and bound over scripted or simplex relaxations, and
 * finally the choice of method in optimise. Outcomes are turned into short text such as "solved
 * 4,0 = -4", so that a table of cases can state point, objective and status together. Objectives
 * are minimised at the lower layers, so a maximum appears with its sign turned. Work budgets are
 * spent in place by solve_lp, which is why programs are rebuilt for separate runs and why a
 * difference in budget measures the work done.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/optimise.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/cmd/whatif/trial.h"

namespace {

namespace solver = orlith_engine::cmd::solver;
using solver::LinearProgram;
using solver::LpRow;
using solver::Outcome;
using orlith_core::value::Value;
using solver::Sense;
namespace whatif = orlith_engine::cmd::whatif;

constexpr double INF = std::numeric_limits<double>::infinity();
// A work budget far above what these small programs use, so a test that passes it cannot end for
// lack of work.
constexpr std::uint64_t PLENTY = 2'000'000'000;

std::string number_text(double x) {
    // Rounding noise and negative zero both print as "0". Nine significant digits then hide the
    // last bits of a result: 5/3 prints as 1.66666667.
    if (std::abs(x) < 1e-9) x = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", x);
    return buffer;
}

// "solved 4,0 = -4", "solved … (not converged)", "infeasible", "unbounded", "stopped".
std::string outcome_text(const Outcome& outcome) {
    if (std::holds_alternative<Outcome::Infeasible>(outcome)) return "infeasible";
    if (std::holds_alternative<Outcome::Unbounded>(outcome)) return "unbounded";
    if (std::holds_alternative<Outcome::Stopped>(outcome)) return "stopped";
    // The three other alternatives have been ruled out, so std::get cannot throw unless Outcome
    // gains a new one; that one would need its own line above.
    const auto& solved = std::get<Outcome::Solved>(outcome);
    std::string out = "solved ";
    for (std::size_t i = 0; i < solved.point.size(); ++i) out += (i ? "," : "") + number_text(solved.point[i]);
    out += " = " + number_text(solved.objective);
    return solved.converged ? out : out + " (not converged)";
}

// ---- The two-phase simplex method ----

TEST(SolverSimplex, SmallProgramsReachTheirVertexOrStatus) {
    // Empty or short bound lists leave the variable free, and missing coefficients count as zero.
    // In "short coefficient list and bounds" the second variable is therefore in no row and has no
    // bounds, and its cost of -1 makes the program unbounded.
    struct Case {
        const char* name;
        std::vector<double> objective;
        std::vector<LpRow> rows;
        std::vector<double> lower;
        std::vector<double> upper;
        const char* want;
    };
    // A worked case is "lower bounds shift the rows": from x = 2, y = -3 the sum is -1, so 2 more
    // are needed to reach 1. Both costs are equal, the lower index takes the increase, and the
    // result is 4,-3 with objective 1.
    const Case cases[] = {
        {"equal costs: the lower index enters", {-1, -1}, {{{1, 1}, Sense::Le, 4}}, {0, 0}, {INF, INF},
         "solved 4,0 = -4"},
        {"bounded above only: x = 4 - y", {-1}, {}, {-INF}, {4}, "solved 4 = -4"},
        {"bounded above only, improving downwards", {1}, {}, {-INF}, {4}, "unbounded"},
        {"non-negative with a bound row", {-1}, {}, {0}, {4}, "solved 4 = -4"},
        {"free variable as two columns", {1}, {{{1}, Sense::Ge, -3}}, {}, {}, "solved -3 = -3"},
        {"free variable, maximised", {-2}, {{{1}, Sense::Le, 5}}, {-INF}, {INF}, "solved 5 = -10"},
        {"negative right-hand side turns the row", {1}, {{{-1}, Sense::Le, -2}}, {0}, {INF}, "solved 2 = 2"},
        {"no rows, finite bounds", {1, -1}, {}, {1, -2}, {3, 5}, "solved 1,5 = -4"},
        {"no rows, improving without end", {0, -1}, {}, {0, 0}, {1, INF}, "unbounded"},
        {"contradictory bounds", {1}, {}, {5}, {3}, "infeasible"},
        {"infeasible rows", {1, 1}, {{{1, 1}, Sense::Le, 1}, {{1, 1}, Sense::Ge, 3}}, {0, 0}, {INF, INF},
         "infeasible"},
        {"redundant equality", {1, 0}, {{{1, 1}, Sense::Eq, 2}, {{2, 2}, Sense::Eq, 4}}, {0, 0}, {INF, INF},
         "solved 0,2 = 0"},
        {"two greater-or-equal rows", {2, 3}, {{{1, 1}, Sense::Ge, 4}, {{1, 3}, Sense::Ge, 6}}, {0, 0}, {INF, INF},
         "solved 3,1 = 9"},
        {"lower bounds shift the rows", {1, 1}, {{{1, 1}, Sense::Ge, 1}}, {2, -3}, {INF, INF}, "solved 4,-3 = 1"},
        {"short coefficient list and bounds", {-1, -1}, {{{1}, Sense::Le, 2}}, {0}, {INF}, "unbounded"},
        {"value goal as an equality row", {0, 0}, {{{3, -2}, Sense::Eq, 5}}, {0, 0}, {INF, INF},
         "solved 1.66666667,0 = 0"},
    };
    for (const Case& c : cases) {
        // The program is built anew for each case because solve_lp takes it as a mutable object
        // and lowers its budget.
        LinearProgram program{c.objective, c.rows, PLENTY};
        EXPECT_EQ(outcome_text(solver::solve_lp(program, c.lower, c.upper)), c.want) << c.name;
    }
}

// Beale's program in x4…x7, all ≥ 0; it cycles under the most-negative rule.
LinearProgram beale(std::uint64_t budget) {
    // The two zero right-hand sides make the starting vertex degenerate: pivots there can change
    // the basis without improving the objective, which is what allows a cycle.
    return {{-0.75, 20, -0.5, 6},
            {{{0.25, -8, -1, 9}, Sense::Le, 0}, {{0.5, -12, -0.5, 3}, Sense::Le, 0}, {{0, 0, 1, 0}, Sense::Le, 1}},
            budget};
}

// An iteration is charged one unit per tableau entry. The 8 columns are 4 variables, 3 slacks and
// the right-hand side; no artificial columns are needed, as each row is <= with a right-hand side
// of at least 0.
constexpr std::uint64_t BEALE_ITERATION = 4 * 8;  // (3 rows + 1) × 8 columns

TEST(SolverSimplex, BealesCycleIsBrokenByTheLowestIndexRule) {
    LinearProgram program = beale(PLENTY);
    // The empty upper list in the calls below leaves the variables unbounded above.
    const std::vector<double> lower(4, 0.0);
    EXPECT_EQ(outcome_text(solver::solve_lp(program, lower, {})), "solved 1,0,1,0 = -1.25");
    // 54 pivots and the iteration that finds no entering column.
    EXPECT_EQ(PLENTY - program.work_budget, 55 * BEALE_ITERATION);

    // One iteration short: the 54 pivots are paid for, but not the pass that proves the vertex
    // optimal, so the outcome is stopped and not solved.
    LinearProgram short_of_it = beale(54 * BEALE_ITERATION);
    EXPECT_EQ(outcome_text(solver::solve_lp(short_of_it, lower, {})), "stopped");
}

// Runs simplex directly on a hand-built tableau to show that the cycle is real. It also pins down
// that six pivots without progress are not yet enough to make the method leave the most-negative
// rule.
TEST(SolverSimplex, BealesTableauReturnsToItsStartAfterSixPivots) {
    // The program serves as a source of numbers here. Its own budget is not used, because simplex
    // is given a separate one below.
    const LinearProgram program = beale(0);
    solver::Tableau tableau(3, 8);
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t j = 0; j < 4; ++j) tableau.at(r, j) = program.rows[r].coefficients[j];
        // Slack r gets a 1 in column 4 + r, so columns 4 to 6 form the identity matrix that the
        // starting basis names. Column 7 holds the right-hand sides and row 3, below the
        // constraints, the objective.
        tableau.at(r, 4 + r) = 1;
        tableau.at(r, 7) = program.rows[r].rhs;
    }
    for (std::size_t j = 0; j < 4; ++j) tableau.at(3, j) = program.objective[j];
    const solver::Tableau start = tableau;
    std::vector<std::size_t> basis{4, 5, 6};
    // Exactly six iterations, 192 units: the run has to end at the limit with nothing left over.
    std::uint64_t budget = 6 * BEALE_ITERATION;
    EXPECT_EQ(solver::simplex(tableau, basis, std::vector<bool>(8, true), budget), solver::SimplexEnd::Limit);
    EXPECT_EQ(budget, 0U);
    EXPECT_EQ(basis, (std::vector<std::size_t>{4, 5, 6}));
    // The comparison allows for rounding, since six pivots divide and subtract their way back to
    // the starting numbers.
    for (std::size_t k = 0; k < start.cells.size(); ++k)
        EXPECT_NEAR(tableau.cells[k], start.cells[k], 1e-9) << "entry " << k;
}

TEST(SolverSimplex, ARunOutBudgetStopsEitherPhase) {
    // Rows ≥ need phase 1: no budget, one iteration's or all but the last
    // iteration's stops; exactly the budget used solves.
    const auto program = [](std::uint64_t budget) {
        return LinearProgram{{2, 3}, {{{1, 1}, Sense::Ge, 4}, {{1, 3}, Sense::Ge, 6}}, budget};
    };
    const std::vector<double> lower{0, 0};
    LinearProgram full = program(PLENTY);
    ASSERT_EQ(outcome_text(solver::solve_lp(full, lower, {})), "solved 3,1 = 9");
    // The budget is measured and not written as a constant, so the test still holds if the number
    // of pivots changes; the cost of one iteration is the part fixed by hand.
    const std::uint64_t used = PLENTY - full.work_budget;
    constexpr std::uint64_t ITERATION = 3 * 7;  // (2 rows + 1) × (2 + 2 slacks + 2 artificials + 1)
    // These cuts fall before the first iteration, after it, and just before the last one. The
    // exact budget further down shows that the limit is inclusive: spending the last unit is
    // allowed.
    for (std::uint64_t budget : {std::uint64_t{0}, ITERATION, used - ITERATION}) {
        LinearProgram cut = program(budget);
        EXPECT_EQ(outcome_text(solver::solve_lp(cut, lower, {})), "stopped") << budget;
    }
    LinearProgram exact = program(used);
    EXPECT_EQ(outcome_text(solver::solve_lp(exact, lower, {})), "solved 3,1 = 9");
}

TEST(SolverSimplex, PivotLeavesOutOfRangeAndZeroEntriesAlone) {
    solver::Tableau tableau(2, 3);
    tableau.cells = {2, 4, 6,  // row 0
                     0, INF, 1,  // row 1: 0 in the pivot column, so its infinity never meets row 0
                     -1, 0, 0};  // objective
    const std::vector<double> before = tableau.cells;
    // The three calls must leave the tableau unchanged: row 2 is the objective, column 3 is past
    // the end, and entry (1, 0) is zero and cannot be divided by.
    solver::pivot(tableau, 2, 0);  // the objective row is not a row
    solver::pivot(tableau, 0, 3);
    solver::pivot(tableau, 1, 0);
    EXPECT_EQ(tableau.cells, before);
    // Row 0 is divided by 2 to give 1, 2, 3. The objective row has -1 in the pivot column, so the
    // new row 0 is added to it once, giving 0, 2, 3.
    solver::pivot(tableau, 0, 0);
    EXPECT_EQ(tableau.cells, (std::vector<double>{1, 2, 3, 0, INF, 1, 0, 2, 3}));
}

// ---- Branch and bound ----

// Minimises x over one integer variable with x ≥ 2.5, recording each node's bounds.
struct AtLeastTwoAndAHalf {
    std::vector<std::string> nodes;

    Outcome operator()(std::span<const double> lower, std::span<const double> upper) {
        nodes.push_back(number_text(lower[0]) + ".." + number_text(upper[0]));
        // The minimum is 2.5 or the node's lower bound, whichever is larger. Below an upper bound
        // of 2 nothing is left, so the down child is infeasible.
        const double x = std::max(2.5, lower[0]);
        if (x > upper[0]) return Outcome::Infeasible{};
        return Outcome::Solved{{x}, x, true};
    }
};

TEST(SolverBranchAndBound, TheUpChildOfAHalfIsExploredFirst) {
    AtLeastTwoAndAHalf relaxation;
    // Passing std::ref makes the search call this very object, so the nodes it records can be read
    // afterwards even if the relaxation is taken by value.
    const Outcome got = solver::branch_and_bound(std::vector<double>{-INF}, std::vector<double>{INF}, {true},
                                                 solver::SIMPLEX_NODE_LIMIT, std::ref(relaxation), 0);
    EXPECT_EQ(outcome_text(got), "solved 3 = 3");
    // The last node is still visited after 3 has been found, because its parent's value of 2.5
    // leaves room for something better than 3.
    EXPECT_EQ(relaxation.nodes, (std::vector<std::string>{"-inf..inf", "3..inf", "-inf..2"}));
}

TEST(SolverBranchAndBound, TheToleranceDropsNodesThatBarelyImprove) {
    // Root 2.3 at -10.5; the down child (explored first) gives 2 at -9.6; the up child 3 at `up`.
    struct Case {
        double tolerance;
        double up;
        const char* want;
    };
    // With a tolerance of 0.05 the incumbent -9.6 has to be beaten by about 0.48, which puts the
    // threshold near -10.08: -10 is discarded and -10.1 accepted.
    const Case cases[] = {
        {0, -10, "solved 3 = -10"},
        {0.05, -10, "solved 2 = -9.6"},     // not below -9.6 - 0.48 - 1e-9 × 10.6
        {0.05, -10.1, "solved 3 = -10.1"},
        {0, -9.6, "solved 2 = -9.6"},       // a tie never replaces the incumbent
    };
    for (const Case& c : cases) {
        const auto relaxation = [&](std::span<const double> lower, std::span<const double> upper) -> Outcome {
            // The free minimum 2.3 is clamped to the node's bounds, giving exactly 2 in the down
            // child and exactly 3 in the up child. The equality tests on the next line rely on
            // that.
            const double x = std::min(std::max(2.3, lower[0]), upper[0]);
            return Outcome::Solved{{x}, x == 2 ? -9.6 : x == 3 ? c.up : -10.5, true};
        };
        EXPECT_EQ(outcome_text(solver::branch_and_bound(std::vector<double>{0}, std::vector<double>{5}, {true},
                                                        solver::SIMPLEX_NODE_LIMIT, relaxation, c.tolerance)),
                  c.want)
            << c.tolerance << " " << c.up;
    }
}

TEST(SolverBranchAndBound, ANodeLimitEndsAnEndlessSearch) {
    // x = lower + offset: 0.25 finds an integral point down every branch, 0.75
    // climbs up for ever without one. The search says which limit stopped it
    // and, with a solution, the best bound left open (the node x ≥ 5 at -4.25).
    struct Case {
        double offset;
        const char* want;
        std::optional<double> bound;
    };
    // With 0.25 the calls alternate between an open node and its down child: 0.25, 0, 1.25, 1 and
    // so on up to 4.25 and 4 at the tenth. The incumbent is then 4 at -4, and the unexplored x ≥ 5
    // inherits -4.25 from its parent. With 0.75 the up child goes first, so the ten calls give
    // 0.75 to 9.75 and no integral point.
    const Case cases[] = {{0.25, "solved 4 = -4 (not converged)", -4.25}, {0.75, "stopped", std::nullopt}};
    for (const Case& c : cases) {
        std::size_t calls = 0;
        const auto relaxation = [&](std::span<const double> lower, std::span<const double> upper) -> Outcome {
            ++calls;
            const double x = std::min(lower[0] + c.offset, upper[0]);
            return Outcome::Solved{{x}, -x, true};
        };
        const Outcome got =
            solver::branch_and_bound(std::vector<double>{0}, std::vector<double>{INF}, {true}, 10, relaxation, 0);
        EXPECT_EQ(outcome_text(got), c.want) << c.offset;
        // The limit of 10 counts solved relaxations, the root included, and no further one is
        // started once it is reached.
        EXPECT_EQ(calls, 10U);
        if (const auto* solved = std::get_if<Outcome::Solved>(&got)) {
            EXPECT_EQ(solved->limit, solver::Limit::Nodes);
            EXPECT_EQ(solved->bound, c.bound);
        } else {
            EXPECT_EQ(std::get<Outcome::Stopped>(got).limit, solver::Limit::Nodes);
        }
    }
}

TEST(SolverBranchAndBound, ARunOutWorkBudgetIsTheWorkLimit) {
    // The relaxation of x + y ≤ 1.5 with boxed integers needs more than one iteration.
    LinearProgram program{{-1, -1}, {{{1, 1}, Sense::Le, 1.5}}, 4};
    // The program is captured by reference, so the nodes of a search draw on one shared budget.
    const auto relaxation = [&](std::span<const double> lower, std::span<const double> upper) {
        return solver::solve_lp(program, lower, upper);
    };
    const Outcome got = solver::branch_and_bound(std::vector<double>{0, 0}, std::vector<double>{1, 1}, {true, true},
                                                 solver::SIMPLEX_NODE_LIMIT, relaxation, 0);
    ASSERT_TRUE(std::holds_alternative<Outcome::Stopped>(got)) << outcome_text(got);
    // The reason must be Work and not Nodes, since a caller can tell the two limits apart only by
    // this field.
    EXPECT_EQ(std::get<Outcome::Stopped>(got).limit, solver::Limit::Work);
}

TEST(SolverBranchAndBound, RelaxationOutcomesEndOrDropNodes) {
    // Root x = 2.5; the up child (explored first) and the down child answer as given.
    struct Case {
        const char* name;
        Outcome root;
        Outcome up;
        Outcome down;
        const char* want;
    };
    const Outcome::Solved half{{2.5}, 2.5, true};
    const Outcome::Solved three{{3}, 3, true};
    const Outcome::Solved two{{2}, 2, true};
    // One unproven relaxation is enough to withhold the proof: later incumbents are reported as
    // not converged, and without an incumbent an exhausted tree gives stopped instead of
    // infeasible. In the last case 3.0000005 counts as integral and is also rounded, since nine
    // digits would otherwise print the excess.
    const Case cases[] = {
        {"unbounded at the root", Outcome::Unbounded{}, three, two, "unbounded"},
        {"an unbounded child is dropped", half, Outcome::Unbounded{}, two, "solved 2 = 2"},
        {"stopped after an incumbent", half, three, Outcome::Stopped{}, "solved 3 = 3 (not converged)"},
        {"stopped at the root", Outcome::Stopped{}, three, two, "stopped"},
        {"every node infeasible", half, Outcome::Infeasible{}, Outcome::Infeasible{}, "infeasible"},
        {"an unproven relaxation, then incumbents", Outcome::Solved{{2.5}, 2.5, false}, three, two,
         "solved 2 = 2 (not converged)"},
        {"an unproven relaxation and no incumbent", Outcome::Solved{{2.5}, 2.5, false}, Outcome::Infeasible{},
         Outcome::Infeasible{}, "stopped"},
        {"an integral point within tolerance of an integer", Outcome::Solved{{3.0000005}, 3, true}, two, two,
         "solved 3 = 3"},
    };
    for (const Case& c : cases) {
        const auto relaxation = [&](std::span<const double> lower, std::span<const double> upper) -> Outcome {
            // A node is recognised by the bound that branching on 2.5 gives it: lower 3 for the up
            // child, upper 2 for the down child. Anything else is the root.
            if (lower[0] == 3) return c.up;
            if (upper[0] == 2) return c.down;
            return c.root;
        };
        EXPECT_EQ(outcome_text(solver::branch_and_bound(std::vector<double>{-INF}, std::vector<double>{INF}, {true},
                                                        solver::SIMPLEX_NODE_LIMIT, relaxation, 0)),
                  c.want)
            << c.name;
    }
}

TEST(SolverBranchAndBound, BranchesOnTheFarthestVariableTheLastAmongEquals) {
    struct Case {
        std::vector<double> root;
        std::vector<bool> integer;
        const char* first_child;  // bounds of the node explored after the root
    };
    // In the first case the variables at 0.5 tie and the second one is branched on, so its bounds
    // become [1,1] while the first keeps [0,1].
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, {true, true, false}, "[0,1] [1,1] [0,1]"},  // the third is not integer; a half: up next
        {{0.45, 0.3, 1}, {true, true, true}, "[0,0] [0,1] [0,1]"},    // below a half: down next
        {{0.7, 0.2}, {true, true}, "[1,1] [0,1]"},                    // 0.7 is 0.3 from 1, farther than 0.2
    };
    for (const Case& c : cases) {
        std::vector<std::string> nodes;
        const auto relaxation = [&](std::span<const double> lower, std::span<const double> upper) -> Outcome {
            std::string bounds;
            for (std::size_t i = 0; i < lower.size(); ++i)
                bounds += (i ? " [" : "[") + number_text(lower[i]) + "," + number_text(upper[i]) + "]";
            nodes.push_back(bounds);
            // Only the root has a solution. Both children are infeasible, so the search visits
            // exactly three nodes and the second entry is the child explored first.
            if (nodes.size() == 1) return Outcome::Solved{c.root, 0, true};
            return Outcome::Infeasible{};
        };
        const std::vector<double> lower(c.root.size(), 0.0);
        const std::vector<double> upper(c.root.size(), 1.0);
        solver::branch_and_bound(lower, upper, c.integer, solver::SIMPLEX_NODE_LIMIT, relaxation, 0);
        // Fatal on purpose: the next line reads nodes[1].
        ASSERT_EQ(nodes.size(), 3U);
        EXPECT_EQ(nodes[1], c.first_child) << nodes[0];
    }
}

// Adding the last two rows gives 5x + 5y ≤ 24, so x + y is at most 4.8 and whole numbers cannot
// reach 5.
TEST(SolverBranchAndBound, IntegerProgramOverTheSimplexRelaxation) {
    // max x + y, -x + y ≤ 1, 3x + 2y ≤ 12, 2x + 3y ≤ 12: the relaxation's 2.4, 2.4 gives 4.8, integers 4.
    LinearProgram program{{-1, -1},
                          {{{-1, 1}, Sense::Le, 1}, {{3, 2}, Sense::Le, 12}, {{2, 3}, Sense::Le, 12}},
                          PLENTY};
    const auto relaxation = [&](std::span<const double> lower, std::span<const double> upper) {
        return solver::solve_lp(program, lower, upper);
    };
    const std::vector<double> lower{0, 0};
    const std::vector<double> upper{INF, INF};
    const Outcome got = solver::branch_and_bound(lower, upper, {true, true}, solver::SIMPLEX_NODE_LIMIT, relaxation, 0);
    const auto* solved = std::get_if<Outcome::Solved>(&got);
    ASSERT_TRUE(solved) << outcome_text(got);
    EXPECT_TRUE(solved->converged);
    EXPECT_NEAR(solved->objective, -4, 1e-9);
    // Both 2,2 and 3,1 reach the sum 4, so the test checks the sum and leaves open which of them
    // is found. The exact comparison relies on integer variables being returned as whole numbers.
    EXPECT_EQ(solved->point[0] + solved->point[1], 4);
}

// ---- Method choice ----

// The objective and the rows' left sides as functions of the written point.
class PointFunctions final : public solver::TrialSource {
public:
    using Function = std::function<double(const std::vector<double>&)>;
    explicit PointFunctions(std::vector<Function> outputs) : outputs_(std::move(outputs)) {}

    std::vector<Value> run(std::span<const whatif::TrialInput> inputs,
                           std::span<const whatif::TrialOutput> outputs) override {
        std::vector<double> point;
        // The point follows the order of the inputs. An input that is not a number becomes NaN,
        // which arithmetic carries into the results instead of hiding it.
        for (const auto& input : inputs)
            point.push_back(input.value.is_number() ? input.value.as_number() : std::nan(""));
        std::vector<Value> values;
        // Stops at the shorter of the two lists, so asking for more outputs than there are
        // functions gives fewer values and reads nothing out of range.
        for (std::size_t k = 0; k < outputs.size() && k < outputs_.size(); ++k)
            values.push_back(Value::number(outputs_[k](point)));
        return values;
    }

private:
    std::vector<Function> outputs_;
};

// One call of optimise, with defaults for what most cases share. An empty integer list means that
// no variable is integer, and target matters for the goal Value.
struct Dispatch {
    solver::Method method;
    solver::Goal goal;
    PointFunctions::Function objective;
    std::vector<bool> integer;
    std::vector<double> lower{0, 0};
    std::vector<double> upper{INF, INF};
    std::uint64_t max_evaluations = 100'000;
    double target = 10;
};

// Two variables A1 and A2, the objective in C1 and the row A1 + A2 <= 4 in B1.
solver::Optimised dispatched(const Dispatch& d, std::uint64_t* evaluations = nullptr) {
    // The objective comes first and the row's left side second, the order in which PointFunctions
    // is asked for them.
    PointFunctions source({d.objective, [](const std::vector<double>& x) { return x[0] + x[1]; }});
    const auto cell = [](const char* a1) { return orlith_core::addr::CellRef::parse(a1).value(); };
    solver::Evaluator evaluator{source, std::nullopt, {cell("A1"), cell("A2")},
                                {{cell("B1"), 4, std::nullopt, Sense::Le}}, 0, cell("C1"), 0, d.max_evaluations};
    solver::Model model;
    model.method = d.method;
    const std::vector<double> start{1, 1};
    solver::Optimised got =
        solver::optimise(evaluator, model, d.goal, start, d.lower, d.upper, d.integer, d.target, 0);
    // The evaluator is local to this function, so its count has to be copied out before returning.
    if (evaluations) *evaluations = evaluator.evaluations;
    return got;
}

// The constant 7 does not appear in the simplex outcomes: the maximum at 4,0 is 19 in the sheet's
// terms but is reported as -12, the minimised -3x + 2y.
double linear(const std::vector<double>& x) { return 3 * x[0] - 2 * x[1] + 7; }

TEST(SolverOptimise, TheSimplexMethodSolvesTheLinearProgramOfTheGoal) {
    using solver::Goal;
    struct Case {
        Goal goal;
        std::vector<bool> integer;
        const char* want;
    };
    // For the goal Value the target becomes an equality row, 3x - 2y = 10 - 7 = 3, and the
    // objective is zero. That is why a solved case reads "= 0" and not 10.
    const Case cases[] = {
        {Goal::Max, {}, "solved 4,0 = -12"},
        {Goal::Min, {}, "solved 0,4 = -8"},
        {Goal::Value, {}, "solved 1,0 = 0"},  // 3x - 2y + 7 = 10
        {Goal::Value, {true, false}, "solved 1,0 = 0"},
    };
    for (const Case& c : cases) {
        const solver::Optimised got = dispatched({solver::Method::Simplex, c.goal, linear, c.integer});
        EXPECT_EQ(outcome_text(got.outcome), c.want) << static_cast<int>(c.goal);
        EXPECT_FALSE(got.not_linear);
        EXPECT_FALSE(got.evo_stop);
    }
}

TEST(SolverOptimise, TheSimplexMethodRefusesWhatIsNotLinear) {
    struct Case {
        const char* name;
        PointFunctions::Function objective;
        std::uint64_t max_evaluations;
        const char* want;
        bool not_linear;
    };
    // A function found not to be linear gives infeasible together with the not_linear flag. If the
    // evaluations run out before linearity is decided, the outcome is stopped and the flag stays
    // false, since nothing has been shown about the function.
    const Case cases[] = {
        {"a square", [](const std::vector<double>& x) { return x[0] * x[0]; }, 100, "infeasible", true},
        {"an error at the start", [](const std::vector<double>&) { return std::nan(""); }, 100, "infeasible", true},
        {"too few evaluations for the test", linear, 3, "stopped", false},
    };
    for (const Case& c : cases) {
        Dispatch d{solver::Method::Simplex, solver::Goal::Max, c.objective, {}};
        d.max_evaluations = c.max_evaluations;
        const solver::Optimised got = dispatched(d);
        EXPECT_EQ(outcome_text(got.outcome), c.want) << c.name;
        EXPECT_EQ(got.not_linear, c.not_linear) << c.name;
    }
}

TEST(SolverOptimise, ContradictoryBoundsAreInfeasibleBeforeAnyEvaluation) {
    // The bounds check comes before the methods part ways, so it has to hold for the three of them
    // alike, and even the linearity test must not run first.
    for (const solver::Method method : {solver::Method::Simplex, solver::Method::Grg, solver::Method::Evolutionary}) {
        Dispatch d{method, solver::Goal::Max, linear, {}};
        d.lower = {5, 0};
        d.upper = {3, 1};
        // Starts at 1 so that the 0 expected below can only have come from the evaluator's own
        // count.
        std::uint64_t evaluations = 1;
        const solver::Optimised got = dispatched(d, &evaluations);
        EXPECT_EQ(outcome_text(got.outcome), "infeasible") << static_cast<int>(method);
        EXPECT_EQ(evaluations, 0U);
        EXPECT_FALSE(got.not_linear);
    }
}

TEST(SolverOptimise, TheNonlinearMethodBranchesOnIntegerFlags) {
    // Nearest (1.3, 2.6) under x + y <= 4: the integers (1, 3).
    const auto distance = [](const std::vector<double>& x) {
        return (x[0] - 1.3) * (x[0] - 1.3) + (x[1] - 2.6) * (x[1] - 2.6);
    };
    struct Case {
        std::vector<bool> integer;
        double x;
        double y;
    };
    // Without integer flags the point (1.3, 2.6) itself is allowed, as its sum is 3.9. With them
    // (1, 3) lies at squared distance 0.09 + 0.16 = 0.25, ahead of (1, 2) at 0.45 and (2, 2) at
    // 0.85, while (2, 3) breaks the row.
    const Case cases[] = {{{}, 1.3, 2.6}, {{true, true}, 1, 3}};
    for (const Case& c : cases) {
        const solver::Optimised got = dispatched({solver::Method::Grg, solver::Goal::Min, distance, c.integer});
        const auto* solved = std::get_if<Outcome::Solved>(&got.outcome);
        ASSERT_TRUE(solved) << outcome_text(got.outcome);
        // The nonlinear method approaches its answer numerically, so the point is compared with a
        // margin instead of exactly.
        EXPECT_NEAR(solved->point[0], c.x, 1e-4);
        EXPECT_NEAR(solved->point[1], c.y, 1e-4);
        EXPECT_FALSE(got.not_linear);
        EXPECT_FALSE(got.evo_stop);
    }
}

TEST(SolverOptimise, TheEvolutionarySearchSaysWhyItStopped) {
    Dispatch d{solver::Method::Evolutionary, solver::Goal::Max, linear, {true, false}};
    // Closes the box that Dispatch leaves open above, so the search has a finite range for both
    // variables.
    d.upper = {4, 4};
    d.max_evaluations = 2'000;
    const solver::Optimised got = dispatched(d);
    // Only the kind of outcome is checked and not the point, so the test does not depend on how
    // near the search gets within 2,000 evaluations. Unlike the other two methods in these tests,
    // this one must also fill in evo_stop.
    EXPECT_TRUE(std::holds_alternative<Outcome::Solved>(got.outcome)) << outcome_text(got.outcome);
    EXPECT_TRUE(got.evo_stop);
    EXPECT_FALSE(got.not_linear);
}

}  // namespace
