#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <algorithm>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/solver/methods.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"
#include "solver_fixture.h"

namespace {

using namespace solver_fixture;
using orlith_core::addr::CellRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using solver::EvoStop;
using solver::Evaluator;
using solver::Goal;
using solver::Outcome;
using solver::Sense;
namespace whatif = orlith_engine::cmd::whatif;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Variables in A1, A2, …; outputs[0] is the objective (C1), outputs[1 + j]
// row j's left cell (B1, B2, …). NaN shows as an error value.
using Outputs = std::function<std::vector<double>(const std::vector<double>&)>;

class ClosedForm final : public solver::TrialSource {
public:
    explicit ClosedForm(Outputs outputs) : outputs_(std::move(outputs)) {}

    std::vector<Value> run(std::span<const whatif::TrialInput> inputs,
                           std::span<const whatif::TrialOutput> outputs) override {
        std::vector<double> x;
        for (const auto& input : inputs) x.push_back(input.value.is_number() ? input.value.as_number() : NaN);
        points.push_back(x);
        const std::vector<double> values = outputs_(x);
        std::vector<Value> shown;
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const double v = k < values.size() ? values[k] : NaN;
            shown.push_back(std::isnan(v) ? Value::error(CellError::Value) : Value::number(v));
        }
        return shown;
    }

    std::vector<std::vector<double>> points;  // every evaluated point, in order

private:
    Outputs outputs_;
};

// A closed-form problem: n variables, rows on B1, B2, … against constants.
struct Closed {
    ClosedForm source;
    Evaluator evaluator;

    Closed(std::size_t n, std::vector<std::pair<Sense, double>> rows, Outputs outputs, std::uint64_t budget)
        : source(std::move(outputs)), evaluator{source, std::nullopt, {}, {}, 0, CellRef{0, 2}, 0, budget} {
        for (std::uint32_t i = 0; i < n; ++i) evaluator.variables.push_back(CellRef{i, 0});
        for (std::uint32_t j = 0; j < rows.size(); ++j)
            evaluator.rows.push_back(solver::Row{CellRef{j, 1}, rows[j].second, std::nullopt, rows[j].first});
    }
};

std::string kind(const Outcome& outcome) {
    static constexpr const char* KINDS[] = {"solved", "infeasible", "unbounded", "stopped"};
    if (const auto* solved = std::get_if<Outcome::Solved>(&outcome))
        return solved->converged ? "converged" : "solved, not converged";
    return KINDS[outcome.index()];
}

const Outcome::Solved& solved(const Outcome& outcome) {
    static const Outcome::Solved none{};
    const auto* got = std::get_if<Outcome::Solved>(&outcome);
    EXPECT_TRUE(got) << kind(outcome);
    return got ? *got : none;
}

// ---- The nonlinear method ----

struct SmoothCase {
    const char* name;
    std::size_t n;
    std::vector<std::pair<Sense, double>> rows;
    Outputs outputs;
    Goal goal;
    double target;
    std::vector<double> start, lower, upper;
    std::vector<double> want;  // the optimum
    double objective;          // F at the optimum
    std::uint64_t evaluations;  // at most
};

TEST(SolverNlp, SmoothModelsReachTheirOptima) {
    const double half = std::sqrt(0.5);
    const SmoothCase cases[] = {
        {"(x-3)^2 from the bound 0", 1, {}, [](const auto& x) { return std::vector{(x[0] - 3) * (x[0] - 3)}; },
         Goal::Min, 0, {0}, {0}, {INF}, {3}, 0, 40},
        {"Rosenbrock from (-1.2, 1)", 2, {},
         [](const auto& x) {
             return std::vector{100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]) + (1 - x[0]) * (1 - x[0])};
         },
         Goal::Min, 0, {-1.2, 1}, {-INF, -INF}, {INF, INF}, {1, 1}, 0, 20000},
        {"max x + y in the quarter disc", 2, {{Sense::Le, 1}},
         [](const auto& x) { return std::vector{x[0] + x[1], x[0] * x[0] + x[1] * x[1]}; }, Goal::Max, 0, {0, 0},
         {0, 0}, {INF, INF}, {half, half}, -2 * half, 20000},
        {"x^2 to the value 4", 1, {}, [](const auto& x) { return std::vector{x[0] * x[0]}; }, Goal::Value, 4, {1},
         {0}, {INF}, {2}, 0, 20000},
        {"x + y = 3 with y >= 2x", 2, {{Sense::Eq, 3}, {Sense::Ge, 0}},
         [](const auto& x) {
             return std::vector{x[0] * x[0] + x[1] * x[1], x[0] + x[1], x[1] - 2 * x[0]};
         },
         Goal::Min, 0, {0, 0}, {-INF, -INF}, {INF, INF}, {1, 2}, 5, 20000},
    };
    for (const SmoothCase& c : cases) {
        Closed problem(c.n, c.rows, c.outputs, 100000);
        const Outcome outcome = solver::nlp(problem.evaluator, c.start, c.lower, c.upper, c.target, c.goal);
        EXPECT_EQ(kind(outcome), "converged") << c.name;
        const auto& got = solved(outcome);
        ASSERT_EQ(got.point.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(got.point[i], c.want[i], 1e-6) << c.name;
        EXPECT_NEAR(got.objective, c.objective, 1e-6) << c.name;
        EXPECT_LE(problem.evaluator.evaluations, c.evaluations) << c.name;
    }
}

TEST(SolverNlp, LimitsAndFailuresEndAsTheySay) {
    const auto square = [](const auto& x) { return std::vector{x[0] * x[0], x[0]}; };
    struct Case {
        const char* name;
        std::vector<std::pair<Sense, double>> rows;
        Outputs outputs;
        double start;
        std::uint64_t budget;
        const char* want;
        std::optional<std::uint64_t> evaluations;
    };
    const Case cases[] = {
        {"an error objective", {}, [](const auto&) { return std::vector{NaN}; }, 1, 100, "infeasible", 1},
        {"no budget", {}, square, 1, 0, "stopped", 0},
        {"budget 1 at a feasible start", {{Sense::Le, 5}}, square, 1, 1, "solved, not converged", 1},
        {"budget 1 at an infeasible start", {{Sense::Ge, 5}}, square, 1, 1, "stopped", 1},
        {"linear objective without bounds", {}, [](const auto& x) { return std::vector{x[0]}; }, 0, 100000,
         "unbounded", std::nullopt},
        {"rows no point meets", {{Sense::Ge, 5}, {Sense::Le, 4}},
         [](const auto& x) { return std::vector{x[0] * x[0], x[0], x[0]}; }, 0, 100000, "infeasible", std::nullopt},
        {"rows no point meets, small budget", {{Sense::Ge, 5}, {Sense::Le, 4}},
         [](const auto& x) { return std::vector{x[0] * x[0], x[0], x[0]}; }, 0, 50, "stopped", 50},
    };
    for (const Case& c : cases) {
        Closed problem(1, c.rows, c.outputs, c.budget);
        const std::vector<double> start{c.start};
        const Outcome outcome = solver::nlp(problem.evaluator, start, std::vector{-INF}, std::vector{INF}, 0, Goal::Min);
        EXPECT_EQ(kind(outcome), c.want) << c.name;
        if (c.evaluations) {
            EXPECT_EQ(problem.evaluator.evaluations, *c.evaluations) << c.name;
        }
        if (c.budget == 1 && std::holds_alternative<Outcome::Solved>(outcome)) {
            EXPECT_EQ(solved(outcome).point, start) << c.name;
        }
    }
}

TEST(SolverNlp, BoundsHoldTheStartAndFixedVariables) {
    // (x - 1)^2 + y with y fixed at 2, x in [-3, 0.5] starting outside at 10.
    Closed problem(2, {}, [](const auto& x) { return std::vector{(x[0] - 1) * (x[0] - 1) + x[1]}; }, 1000);
    const Outcome outcome =
        solver::nlp(problem.evaluator, std::vector{10.0, 7.0}, std::vector{-3.0, 2.0}, std::vector{0.5, 2.0}, 0, Goal::Min);
    EXPECT_EQ(kind(outcome), "converged");
    EXPECT_EQ(solved(outcome).point, (std::vector{0.5, 2.0}));
    EXPECT_NEAR(solved(outcome).objective, 2.25, 1e-12);
    ASSERT_FALSE(problem.source.points.empty());
    EXPECT_EQ(problem.source.points.front(), (std::vector{0.5, 2.0}));
    // Only x is ever differenced; y is never moved.
    for (const auto& point : problem.source.points) EXPECT_EQ(point[1], 2.0);
}

TEST(SolverNlp, TinyDecreasesThreeTimesInARowEndTheSearch) {
    // Each step lowers 1e-15·x by far less than 1e-13 × (1 + |L|): three
    // stalled steps end the minimisation though the slope never vanishes.
    Closed problem(1, {}, [](const auto& x) { return std::vector{1e-15 * x[0]}; }, 1000);
    const Outcome outcome = solver::nlp(problem.evaluator, std::vector{0.0}, std::vector{-INF}, std::vector{INF}, 0, Goal::Min);
    EXPECT_EQ(kind(outcome), "converged");
    EXPECT_LT(solved(outcome).point[0], -1);
    // The start, a gradient, then per step a trial and a gradient, save after
    // the third; last the gradient that confirms the slope is negligible.
    EXPECT_EQ(problem.evaluator.evaluations, 12u);
}

// HS071 typed into a workbook, solved through trials of it.
TEST(SolverNlp, Hs071OnAWorkbook) {
    Session session = book({"Sheet1"}, {{"A1", "1"},
                                        {"A2", "5"},
                                        {"A3", "5"},
                                        {"A4", "1"},
                                        {"C1", "=A1*A4*(A1+A2+A3)+A3"},
                                        {"B1", "=A1*A2*A3*A4"},
                                        {"B2", "=SUMSQ(A1:A4)"}});
    const auto model = solver::parse_model(
        session, json{{"objective", "C1"},
                      {"goal", "min"},
                      {"variables", "A1:A4"},
                      {"constraints", {"B1 >= 25", "B2 = 40", "A1:A4 >= 1", "A1:A4 <= 5"}}});
    ASSERT_TRUE(model) << model.error().message();
    const solver::Problem problem = solver::build_problem(*model);
    solver::TrialRuns source(whatif::Trial::make(session.docs[0]));
    Evaluator ev{source, std::nullopt, model->variables, problem.rows, model->sheet, model->objective, 0, 20000};
    const Outcome outcome = solver::nlp(ev, std::vector{1.0, 5.0, 5.0, 1.0}, problem.lower, problem.upper, 0, Goal::Min);
    EXPECT_EQ(kind(outcome), "converged");
    EXPECT_NEAR(solved(outcome).objective, 17.0140173, 17.0140173 * 1e-6);
    std::cout << "HS071: " << ev.evaluations << " evaluations\n";
}

// ---- The evolutionary search ----

TEST(SolverEvo, StreamStartsFromTheMixingConstant) {
    solver::EvoStream stream(0);
    EXPECT_EQ(stream.draw(), 0xC0E16B163A85A4DCULL);
    EXPECT_EQ(stream.draw(), 0x890ACD8DD443C47CULL);
    EXPECT_EQ(solver::EvoStream(0).uniform(), 0.75343961041155305);
    EXPECT_EQ(solver::EvoStream(0).index(10), 0xC0E16B163A85A4DCULL % 10);
}

TEST(SolverEvo, RepairAndTheBetterRule) {
    Closed problem(3, {}, [](const auto&) { return std::vector{0.0}; }, 10);
    const solver::EvoSearch search(problem.evaluator, Goal::Min, 0, {-1, 0.5, -3}, {1, 4.5, 3}, {false, true, true});
    struct Repair {
        std::vector<double> in, want;
    };
    const Repair repairs[] = {
        {{NaN, 2.5, -2.5}, {-1, 3, -3}},
        {{INF, 9, 0.4}, {-1, 4, 0}},
        {{-7, 0.2, -0.5}, {-1, 1, -1}},
        {{0.25, 4.5, 2.5}, {0.25, 4, 3}},
    };
    for (const Repair& r : repairs) {
        std::vector<double> point = r.in;
        search.repair(point);
        EXPECT_EQ(point, r.want) << r.in[0];
    }

    using solver::Member;
    struct Better {
        Member c, b;
        bool want;
    };
    const double tol = search.tolerance;
    const Better rules[] = {
        {{{}, 9, 0}, {{}, 1, 1}, true},         // feasible beats infeasible
        {{{}, 1, 1}, {{}, 9, 0}, false},
        {{{}, 1, tol}, {{}, 2, 0}, true},       // both feasible: the lower objective
        {{{}, 2, 0}, {{}, 2, 0}, false},        // equals never
        {{{}, 9, 0.5}, {{}, 1, 0.7}, true},     // neither: the lower violation
        {{{}, 1, INF}, {{}, INF, 1e300}, false},
    };
    for (const Better& r : rules) EXPECT_EQ(search.better(r.c, r.b), r.want) << r.c.objective << " " << r.c.violation;
}

TEST(SolverEvo, ScoresByTheGoalAndErrorsAreInfinitelyBad) {
    // Rows: B1 <= 2, B2 >= 1, B3 = 0.
    struct Case {
        Goal goal;
        std::vector<double> outputs;  // objective, then B1, B2, B3
        double objective, violation;
    };
    const Case cases[] = {
        {Goal::Min, {3, 2, 1, 0}, 3, 0},        {Goal::Max, {3, 5, 1, 0}, -3, 3},
        {Goal::Value, {3, 2, -1, 0}, 4, 2},     {Goal::Min, {3, 2, 1, -0.5}, 3, 0.5},
        {Goal::Min, {NaN, 2, 1, 0}, INF, 0},    {Goal::Min, {3, 2, NaN, 0}, 3, INF},
        {Goal::Max, {-INF, 2, 1, 0}, INF, 0},
    };
    for (const Case& c : cases) {
        Closed problem(1, {{Sense::Le, 2}, {Sense::Ge, 1}, {Sense::Eq, 0}}, [&](const auto&) { return c.outputs; }, 10);
        solver::EvoSearch search(problem.evaluator, c.goal, 1, {0}, {1}, {false});
        const auto member = search.score({0.5});
        ASSERT_TRUE(member);
        EXPECT_EQ(member->objective, c.objective) << c.outputs[0];
        EXPECT_EQ(member->violation, c.violation) << c.outputs[0];
    }
    Closed spent(1, {}, [](const auto&) { return std::vector{0.0}; }, 0);
    EXPECT_FALSE(solver::EvoSearch(spent.evaluator, Goal::Min, 0, {0}, {1}, {false}).score({0.5}));
}

solver::EvoOptions options(std::uint32_t population, std::uint32_t stall = 50) {
    solver::EvoOptions o;
    o.population = population;
    o.stall_generations = stall;
    return o;
}

struct EvoCase {
    const char* name;
    std::vector<std::pair<Sense, double>> rows;
    Outputs outputs;
    Goal goal;
    solver::EvoOptions options;
    double lower, upper;
    bool integer;
    std::uint64_t budget;
    const char* want;
    std::optional<EvoStop> stop;
    std::optional<double> point;  // of one variable started at 5
    std::optional<std::uint64_t> evaluations;
};

TEST(SolverEvo, SearchesEndAsTheySay) {
    const auto x = [](const auto& p) { return std::vector{p[0], p[0], p[0]}; };
    const std::vector<std::pair<Sense, double>> impossible{{Sense::Ge, 5}, {Sense::Le, 4}};
    const EvoCase cases[] = {
        {"min x, open box", {}, x, Goal::Min, options(10), -INF, INF, false, 100000, "converged", EvoStop::Converged,
         -95, std::nullopt},
        {"max x, open box", {}, x, Goal::Max, options(10), -INF, INF, false, 100000, "converged", EvoStop::Converged,
         105, std::nullopt},
        {"integer between 0.2 and 0.8", {}, x, Goal::Min, options(10), 0.2, 0.8, true, 100, "infeasible",
         std::nullopt, std::nullopt, 0},
        {"empty box", {}, x, Goal::Min, options(10), 3, 2, false, 100, "infeasible", std::nullopt, std::nullopt, 0},
        {"population 5 runs 10", {}, x, Goal::Min, options(5, 0), 0, 3, true, 100000, "converged", EvoStop::Stalled,
         0, 10},
        {"population 5000 runs 1000", {}, x, Goal::Min, options(5000, 0), 0, 3, true, 100000, "converged",
         EvoStop::Stalled, 0, 1000},
        {"every member equal: five generations", {}, x, Goal::Min, options(10), 2, 2, true, 100000, "converged",
         EvoStop::Converged, 2, 10 + 5 * 9},
        {"budget below the population", {}, x, Goal::Min, options(10), 0, 3, true, 4, "solved, not converged",
         EvoStop::Budget, std::nullopt, 4},
        {"no budget", {}, x, Goal::Min, options(10), 0, 3, true, 0, "stopped", EvoStop::Budget, std::nullopt, 0},
        {"rows no point meets", impossible, x, Goal::Min, options(10, 5), 0, 10, true, 100000, "infeasible",
         EvoStop::Stalled, std::nullopt, std::nullopt},
        {"rows no point meets, small budget", impossible, x, Goal::Min, options(10, 5), 0, 10, true, 30, "stopped",
         EvoStop::Budget, std::nullopt, 30},
    };
    for (const EvoCase& c : cases) {
        Closed problem(1, c.rows, c.outputs, c.budget);
        const auto result = solver::evolutionary(problem.evaluator, c.options, c.goal, std::vector{5.0},
                                                 std::vector{c.lower}, std::vector{c.upper}, {c.integer}, 0);
        EXPECT_EQ(kind(result.outcome), c.want) << c.name;
        EXPECT_EQ(result.evo_stop, c.stop) << c.name;
        if (c.point) {
            EXPECT_EQ(solved(result.outcome).point, std::vector{*c.point}) << c.name;
        }
        if (c.evaluations) {
            EXPECT_EQ(problem.evaluator.evaluations, *c.evaluations) << c.name;
        }
        for (const auto& point : problem.source.points) {
            EXPECT_GE(point[0], std::isfinite(c.lower) ? c.lower : -95) << c.name;
            EXPECT_LE(point[0], std::isfinite(c.upper) ? c.upper : 105) << c.name;
        }
    }
}

TEST(SolverEvo, AStartThatIsNotANumberCentresAnOpenBoxOnZero) {
    Closed problem(1, {}, [](const auto& p) { return std::vector{p[0]}; }, 100000);
    const auto result = solver::evolutionary(problem.evaluator, options(10), Goal::Min, std::vector{NaN},
                                             std::vector{-INF}, std::vector{INF}, {false}, 0);
    EXPECT_EQ(solved(result.outcome).point, std::vector{-100.0});
}

TEST(SolverEvo, TheSameSeedRepeatsTheSearchBitForBit) {
    // A ridge with a kink, a ring constraint and one integer variable.
    const Outputs outputs = [](const auto& p) {
        return std::vector{std::fabs(p[0] - 1.3) + (p[1] - p[2]) * (p[1] - p[2]), p[0] * p[0] + p[1] * p[1]};
    };
    const auto run = [&](std::uint64_t seed) {
        Closed problem(3, {{Sense::Le, 4}}, outputs, 3000);
        solver::EvoOptions o = options(20);
        o.seed = seed;
        auto result = solver::evolutionary(problem.evaluator, o, Goal::Min, std::vector{0.0, 0.0, 0.0},
                                           std::vector{-3.0, -3.0, -3.0}, std::vector{3.0, 3.0, 3.0},
                                           {false, false, true}, 0);
        return std::make_tuple(problem.source.points, std::move(result), problem.evaluator.evaluations);
    };
    const auto [points, first, count] = run(7);
    const auto [again_points, again, again_count] = run(7);
    EXPECT_EQ(points, again_points);
    EXPECT_EQ(count, again_count);
    EXPECT_EQ(first.evo_stop, again.evo_stop);
    EXPECT_EQ(solved(first.outcome).point, solved(again.outcome).point);
    EXPECT_EQ(solved(first.outcome).objective, solved(again.outcome).objective);
    EXPECT_NE(std::get<0>(run(8)), points);
    EXPECT_NEAR(solved(first.outcome).point[0], 1.3, 1e-3);
}

// The 0/1 knapsack typed into a workbook, its optimum enumerated here.
TEST(SolverEvo, KnapsackOnAWorkbook) {
    constexpr int values[] = {12, 7, 11, 8, 9, 6, 14, 5, 10, 13};
    constexpr int weights[] = {4, 2, 6, 3, 5, 1, 7, 2, 5, 6};
    int best = 0;
    for (int set = 0; set < 1024; ++set) {
        int value = 0, weight = 0;
        for (int k = 0; k < 10; ++k)
            if (set >> k & 1) value += values[k], weight += weights[k];
        if (weight <= 20) best = std::max(best, value);
    }
    ASSERT_EQ(best, 53);

    // Choices in A1:J1, values in row 2, weights in row 3; the total value in L1, the weight in L2.
    Session session = book({"Sheet1"});
    auto& sheet = *session.docs[0].wb.make_mut().sheet_mut(0);
    for (std::uint32_t k = 0; k < 10; ++k) {
        sheet.set_value(0, k, Value::number(0));
        sheet.set_value(1, k, Value::number(values[k]));
        sheet.set_value(2, k, Value::number(weights[k]));
    }
    ASSERT_TRUE(session.execute("cell.set", json{{"sheet", "Sheet1"}, {"cell", "L1"}, {"input", "=SUMPRODUCT(A1:J1,A2:J2)"}}));
    ASSERT_TRUE(session.execute("cell.set", json{{"sheet", "Sheet1"}, {"cell", "L2"}, {"input", "=SUMPRODUCT(A1:J1,A3:J3)"}}));
    const auto model = solver::parse_model(session, json{{"objective", "L1"},
                                                         {"goal", "max"},
                                                         {"variables", "A1:J1"},
                                                         {"method", "evolutionary"},
                                                         {"constraints", {"A1:J1 bin", "L2 <= 20"}}});
    ASSERT_TRUE(model) << model.error().message();
    const solver::Problem problem = solver::build_problem(*model);
    solver::TrialRuns source(whatif::Trial::make(session.docs[0]));
    Evaluator ev{source, std::nullopt, model->variables, problem.rows, model->sheet, model->objective, 0, 100000};
    const auto result = solver::evolutionary(ev, model->evo, Goal::Max, std::vector<double>(10, 0.0), problem.lower,
                                             problem.upper, problem.integer, 0);
    EXPECT_EQ(kind(result.outcome), "converged");
    EXPECT_EQ(solved(result.outcome).objective, -best);
    std::cout << "knapsack: " << ev.evaluations << " evaluations\n";
}

}  // namespace
