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
    // The start, a gradient, then per step a trial and a gradient, save after the third.
    EXPECT_EQ(problem.evaluator.evaluations, 10u);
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

}  // namespace
