/*
 * Checks the steps between a parsed solver model and the methods that solve it. Constraints are
 * first sorted into variable bounds and rows; an Evaluator then writes a point into a trial source
 * and reads back the objective and the row residuals; linearize fits coefficients to such
 * evaluations, and linear_program turns them into a program for the chosen goal. Many tests
 * replace the workbook by ClosedForm, which computes outputs from a lambda, so the expected
 * numbers can be worked out by hand. An Evaluator carries its own evaluation count and budget, so
 * a test that needs a fresh count makes a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/solver/model.h"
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
using solver::LinearizeFailure;
using solver::Sense;
namespace whatif = orlith_engine::cmd::whatif;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

CellRef at(const char* a1) { return CellRef::parse(a1).value(); }

// ---- Bounds and rows ----

std::string bound_text(double x) {
    // JSON has no infinity and would print null, so infinite bounds get their own words. Finite
    // ones go through dump, which is why the expected texts read 5.0 and not 5.
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    return json(x).dump();
}

// "[lower,upper]" per variable, "i" when integer, then "| " and the rows.
std::string problem_text(const solver::Problem& problem) {
    // Indexed by the numeric value of Sense, so the order of these texts has to follow the order
    // of the enumerators.
    static constexpr const char* SENSES[] = {"<=", ">=", "="};
    std::string out;
    for (std::size_t k = 0; k < problem.lower.size(); ++k)
        out += "[" + bound_text(problem.lower[k]) + "," + bound_text(problem.upper[k]) + "]" +
               (problem.integer[k] ? "i " : " ");
    out += "|";
    // A right side held in a cell takes the place of the constant, which is printed when there is
    // no such cell.
    for (const solver::Row& row : problem.rows)
        out += " " + row.lhs.a1() + SENSES[static_cast<int>(row.sense)] +
               (row.rhs_cell ? row.rhs_cell->a1() : json(row.rhs_const).dump()) + ";";
    return out;
}

// A number compared with a variable cell tightens that variable's bounds. A right side in a cell,
// or a left side that is no variable, gives a row, and a range gives one row for each of its
// cells.
TEST(SolverProblem, NumbersOnVariablesBecomeBoundsAndTheRestRows) {
    struct Case {
        std::vector<const char*> constraints;
        bool non_negative;
        const char* want;  // variables A1 and A2
    };
    // A1 >= 2 followed by A1 = 3 gives [3,3], as the tighter bound wins on each side. The zero
    // from non_negative is a default: A2 >= -4 replaces it. The zero from bin is a bound like
    // others, so A1 >= -3 leaves it at 0 while A1 <= 0.5 lowers the top. A1 <= -1 with
    // non_negative gives the empty box [0,-1], which build_problem passes on as it is. B5 is no
    // variable, so its int marks nothing and its limit becomes a row.
    const Case cases[] = {
        {{"A1 <= 5"}, false, "[-inf,5.0] [-inf,inf] |"},
        {{"A1 <= B1"}, false, "[-inf,inf] [-inf,inf] | A1<=B1;"},
        {{"A1:A3 >= B1"}, false, "[-inf,inf] [-inf,inf] | A1>=B1; A2>=B1; A3>=B1;"},
        {{"A1:A2 = B1:B2"}, false, "[-inf,inf] [-inf,inf] | A1=B1; A2=B2;"},
        {{"B5 int", "B5 <= 7"}, false, "[-inf,inf] [-inf,inf] | B5<=7.0;"},
        {{"A1 bin", "A2 int"}, false, "[0.0,1.0]i [-inf,inf]i |"},
        {{"A1 >= 2", "A1 = 3", "A2 >= -4", "A2 <= 9"}, true, "[3.0,3.0] [-4.0,9.0] |"},
        {{"A1 <= -1"}, true, "[0.0,-1.0] [0.0,inf] |"},
        {{"A1 bin", "A1 >= -3", "A1 <= 0.5"}, true, "[0.0,0.5]i [0.0,inf] |"},
        {{"A1 <= B1", "A2 >= 1"}, true, "[0.0,inf] [1.0,inf] | A1<=B1;"},
    };
    Session session = book({"Sheet1"});
    for (const Case& c : cases) {
        solver::Model model;
        model.variables = {at("A1"), at("A2")};
        model.non_negative = c.non_negative;
        for (const char* text : c.constraints) {
            auto constraint = solver::parse_constraint(workbook(session), 0, json(text));
            ASSERT_TRUE(constraint) << text;
            model.constraints.push_back(*constraint);
        }
        EXPECT_EQ(problem_text(solver::build_problem(model)), c.want) << c.constraints.front();
    }
}

TEST(SolverProblem, RelationsTurnIntoSensesByMeaning) {
    EXPECT_EQ(solver::sense_of(solver::Rel::Le), Sense::Le);
    EXPECT_EQ(solver::sense_of(solver::Rel::Eq), Sense::Eq);
    EXPECT_EQ(solver::sense_of(solver::Rel::Ge), Sense::Ge);
    // Int and Bin restrict the kind of number and compare no two sides, so they have no sense and
    // cannot become rows.
    EXPECT_EQ(solver::sense_of(solver::Rel::Int), std::nullopt);
    EXPECT_EQ(solver::sense_of(solver::Rel::Bin), std::nullopt);
}

// ---- The evaluator on closed forms ----

// Outputs computed from the written inputs; every run is counted and its inputs kept.
class ClosedForm final : public solver::TrialSource {
public:
    using Cells = std::map<CellRef, Value>;
    explicit ClosedForm(std::function<Value(CellRef, const Cells&)> compute) : compute_(std::move(compute)) {}

    // Returns one value for each output, in the order asked. The lambda sees just the inputs of
    // this run; nothing written by an earlier run carries over.
    std::vector<Value> run(std::span<const whatif::TrialInput> inputs,
                           std::span<const whatif::TrialOutput> outputs) override {
        ++runs;
        // The span belongs to the caller, so the inputs are copied for the tests to read after the
        // call.
        last_inputs.assign(inputs.begin(), inputs.end());
        Cells written;
        for (const auto& input : inputs) written[input.cell] = input.value;
        std::vector<Value> values;
        for (const auto& output : outputs) values.push_back(compute_(output.cell, written));
        return values;
    }
    bool repeats() const override { return repeating; }

    int runs = 0;
    std::vector<whatif::TrialInput> last_inputs;
    // Tells the evaluator whether equal inputs give equal outputs. It is off by default, so that
    // each evaluation reaches run and shows up in runs.
    bool repeating = false;

private:
    std::function<Value(CellRef, const ClosedForm::Cells&)> compute_;
};

// A cell that was not written, or that holds no number, reads as NaN. A lambda that uses it then
// yields NaN too, and not a believable number computed from zero.
double number_at(const ClosedForm::Cells& cells, const char* a1) {
    const auto found = cells.find(at(a1));
    return found != cells.end() && found->second.is_number() ? found->second.as_number() : NaN;
}

// Fills the aggregate by position: no objective variable, sheet 0, the objective in C1, no
// evaluations so far, then the budget. The evaluator works on the caller's source, which has to
// outlive it.
Evaluator evaluator(solver::TrialSource& source, std::vector<CellRef> variables, std::vector<solver::Row> rows = {},
                    std::uint64_t budget = 100) {
    return Evaluator{source, std::nullopt, std::move(variables), std::move(rows), 0, at("C1"), 0, budget};
}

TEST(SolverEvaluator, ObjectiveValuesReadAsNumbers) {
    struct Case {
        Value shown;
        double want;
    };
    // Booleans count as 1 and 0 and an empty cell as 0. Text is not parsed, even when it looks
    // like a number, so "12" gives NaN, as errors and arrays do.
    const Case cases[] = {
        {Value::number(4.5), 4.5},           {Value::boolean(true), 1},     {Value::boolean(false), 0},
        {Value(), 0},                        {Value::from("12"), NaN},      {Value::error(CellError::Div0), NaN},
        {Value::from(orlith_core::value::Array::row({Value::number(1), Value::number(2)})), NaN},
    };
    for (const Case& c : cases) {
        ClosedForm source([&](CellRef, const ClosedForm::Cells&) { return c.shown; });
        Evaluator ev = evaluator(source, {at("A1")});
        const auto got = ev.eval(std::vector<double>{1});
        // An objective that is no number does not fail the evaluation; it comes back as NaN in a
        // result. A spent budget is what makes eval return nothing.
        ASSERT_TRUE(got);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(got->objective));
        else
            EXPECT_EQ(got->objective, c.want);
    }
}

TEST(SolverEvaluator, PointsAreWrittenAsNumbersOrNumErrors) {
    ClosedForm source([](CellRef, const ClosedForm::Cells&) { return Value::number(0); });
    Evaluator ev = evaluator(source, {at("A1"), at("A2"), at("A3"), at("A4")});
    // Five numbers for four variables: the last one has no cell and is dropped.
    ASSERT_TRUE(ev.eval(std::vector<double>{-0.0, INF, NaN, -2.5, 99}));
    ASSERT_EQ(source.last_inputs.size(), 4u);
    EXPECT_EQ(source.last_inputs[0].value, Value::number(0));
    // -0.0 equals 0 in the comparison above, so the sign bit has to be looked at to see that the
    // zero was written without its sign.
    EXPECT_FALSE(std::signbit(source.last_inputs[0].value.as_number()));
    EXPECT_EQ(source.last_inputs[1].value, Value::error(CellError::Num));
    EXPECT_EQ(source.last_inputs[2].value, Value::error(CellError::Num));
    EXPECT_EQ(source.last_inputs[3].value, Value::number(-2.5));
    EXPECT_EQ(source.last_inputs[3].cell, at("A4"));
}

TEST(SolverEvaluator, BudgetIsCountedAndASpentBudgetEvaluatesNothing) {
    ClosedForm source([](CellRef, const ClosedForm::Cells&) { return Value::number(1); });
    Evaluator none = evaluator(source, {at("A1")}, {}, 0);
    EXPECT_FALSE(none.eval(std::vector<double>{1}));
    EXPECT_EQ(none.evaluations, 0u);
    EXPECT_EQ(source.runs, 0);

    Evaluator two = evaluator(source, {at("A1")}, {}, 2);
    EXPECT_TRUE(two.eval(std::vector<double>{1}));
    EXPECT_TRUE(two.eval(std::vector<double>{2}));
    // The refused point is neither run nor counted: the count stays at 2 of 2.
    EXPECT_FALSE(two.eval(std::vector<double>{3}));
    EXPECT_EQ(two.evaluations, 2u);
    // The budget can be raised on a live evaluator, which goes on from its count: the third point
    // now runs, as evaluation 3 of 3.
    two.max_evaluations = 3;
    EXPECT_TRUE(two.eval(std::vector<double>{3}));
    EXPECT_EQ(source.runs, 3);
}

// A source that repeats itself is not run again for the point it ran last;
// every evaluation still counts against the budget.
TEST(SolverEvaluator, APointAskedForAgainRunsOnceWhenTheSourceRepeatsItself) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> points;
        int runs_repeating;
    };
    // Just the last point is remembered, so coming back to {1, 2} after {1, 3} runs it again. The
    // length belongs to the comparison: {1} after {1, 2} is a new point. An empty point still has
    // to run once before it can be reused.
    const Case cases[] = {
        {"the same point twice", {{1, 2}, {1, 2}}, 1},
        {"another point between", {{1, 2}, {1, 3}, {1, 2}}, 3},
        {"a shorter point", {{1, 2}, {1}}, 2},
        {"no variables", {{}, {}}, 1},
    };
    for (const Case& c : cases) {
        for (const bool repeating : {true, false}) {
            ClosedForm source([](CellRef, const ClosedForm::Cells& cells) {
                return Value::number(number_at(cells, "A1") * 10 + number_at(cells, "A2"));
            });
            source.repeating = repeating;
            Evaluator ev = evaluator(source, {at("A1"), at("A2")});
            // Without variables the objective reads as no number.
            EXPECT_EQ(ev.first_not_number(c.points.front()).has_value(), c.points.front().empty()) << c.name;
            for (const std::vector<double>& point : c.points) {
                const auto got = ev.eval(point);
                ASSERT_TRUE(got) << c.name;
                // Mirrors the lambda: {1, 2} gives 12, and an entry the point does not have is
                // NaN, as number_at reports an unwritten cell.
                const double want = (point.size() > 0 ? point[0] : NaN) * 10 + (point.size() > 1 ? point[1] : NaN);
                if (std::isnan(want))
                    EXPECT_TRUE(std::isnan(got->objective)) << c.name;
                else
                    EXPECT_EQ(got->objective, want) << c.name;
            }
            // first_not_number has run the first point already, but it does not count as an
            // evaluation.
            EXPECT_EQ(ev.evaluations, c.points.size()) << c.name;
            // That earlier run is the + 1 of a source that does not repeat itself. One that does
            // repeat itself reuses it, so the same point asked for twice more still makes one run
            // in total.
            EXPECT_EQ(source.runs, repeating ? c.runs_repeating : static_cast<int>(c.points.size()) + 1) << c.name;
        }
    }
}

TEST(SolverEvaluator, ResidualsAreLeftMinusRight) {
    // B1 = A1 * 2, B2 = 10, B3 shows text.
    ClosedForm source([](CellRef cell, const ClosedForm::Cells& cells) {
        if (cell == at("B1")) return Value::number(number_at(cells, "A1") * 2);
        if (cell == at("B2")) return Value::number(10);
        if (cell == at("B3")) return Value::from("x");
        return Value::number(number_at(cells, "A1"));
    });
    // A row is the left cell, the constant, the optional right cell and the sense. The first row
    // has a right cell, so its constant 0 plays no part.
    Evaluator ev = evaluator(source, {at("A1")},
                             {{at("B1"), 0, at("B2"), Sense::Le}, {at("B1"), 4, std::nullopt, Sense::Ge},
                              {at("B3"), 1, std::nullopt, Sense::Eq}});
    const auto got = ev.eval(std::vector<double>{3});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->objective, 3);
    ASSERT_EQ(got->residuals.size(), 3u);
    // At A1 = 3 the cell B1 shows 6: against B2 that is 6 − 10 = −4, against the constant 6 − 4 =
    // 2. The sense does not turn the sign, so a satisfied row is negative for Le and positive for
    // Ge.
    EXPECT_EQ(got->residuals[0], -4);
    EXPECT_EQ(got->residuals[1], 2);
    EXPECT_TRUE(std::isnan(got->residuals[2]));

    // The Limits report optimises one variable: its entry stands for the objective.
    ev.objective_var = 0;
    EXPECT_EQ(ev.eval(std::vector<double>{7})->objective, 7);
    // An index past the end of the point gives NaN and does not read outside it.
    ev.objective_var = 3;
    EXPECT_TRUE(std::isnan(ev.eval(std::vector<double>{7})->objective));
}

// ---- The linearity test ----

TEST(SolverLinearize, ExactlyLinearModelsPassFromAnyStart) {
    // Objective C1 = 3·A1 − 2·A2 + 7; row B1 = A1 + A2 against 10.
    ClosedForm source([](CellRef cell, const ClosedForm::Cells& cells) {
        const double a1 = number_at(cells, "A1"), a2 = number_at(cells, "A2");
        return Value::number(cell == at("B1") ? a1 + a2 : 3 * a1 - 2 * a2 + 7);
    });
    const std::vector<double> starts[] = {{0, 0}, {5, -3}, {1e3, 2.5}};
    for (const auto& x0 : starts) {
        Evaluator ev = evaluator(source, {at("A1"), at("A2")}, {{at("B1"), 10, std::nullopt, Sense::Le}});
        // The slopes come from moving one variable at a time by one, and the constants by taking
        // the slopes back to the origin. From {5, -3} the objective is 28 and the slopes account
        // for 15 + 6, which leaves 7.
        const auto linear = solver::linearize(ev, x0);
        ASSERT_TRUE(linear) << x0[0];
        EXPECT_NEAR(linear->c[0], 3, 1e-9);
        EXPECT_NEAR(linear->c[1], -2, 1e-9);
        EXPECT_NEAR(linear->k_f, 7, 1e-9);
        EXPECT_NEAR(linear->a[0][0], 1, 1e-9);
        EXPECT_NEAR(linear->a[0][1], 1, 1e-9);
        // The model describes the residual, left minus right, so the limit 10 appears as the
        // constant −10.
        EXPECT_NEAR(linear->k[0], -10, 1e-9);
        // One evaluation at the start, one step for each of the two variables and two test points.
        EXPECT_EQ(ev.evaluations, 5u);
    }
}

TEST(SolverLinearize, FailuresSayWhy) {
    const auto square = [](CellRef, const ClosedForm::Cells& cells) {
        const double x = number_at(cells, "A1");
        return Value::number(x * x);
    };
    // Fails at the start point 0 itself, so linearize gives up after one evaluation and takes no
    // step.
    const auto error_at_zero = [](CellRef, const ClosedForm::Cells& cells) {
        return number_at(cells, "A1") == 0 ? Value::error(CellError::Div0) : Value::number(1);
    };
    // x, but one more near 1.7: off the model only at the test point of fixed offsets.
    const auto bump_at_offset = [](CellRef, const ClosedForm::Cells& cells) {
        const double x = number_at(cells, "A1");
        return Value::number(x > 1.6 && x < 1.8 ? x + 1 : x);
    };
    struct Case {
        std::function<Value(CellRef, const ClosedForm::Cells&)> compute;
        std::uint64_t budget;
        LinearizeFailure want;
        // A single variable needs four evaluations: the start, the step and two test points, the
        // one with the fixed offset last. The square leaves its model at the third, so a budget of
        // 3 still finds it nonlinear. The bump shows at the fourth alone, so with a budget of 3
        // the result is Budget, not Nonlinear.
        std::uint64_t evaluations;
    };
    // x² from 0: the unit step predicts 1.7 at the test point, where the value is 2.89.
    // The test ends at the first point off the model, whatever else ran.
    const Case cases[] = {
        {square, 100, LinearizeFailure::Nonlinear, 3},
        {square, 3, LinearizeFailure::Nonlinear, 3},
        {bump_at_offset, 100, LinearizeFailure::Nonlinear, 4},
        {bump_at_offset, 3, LinearizeFailure::Budget, 3},
        {error_at_zero, 100, LinearizeFailure::Error, 1},
        {square, 0, LinearizeFailure::Budget, 0},
        {square, 2, LinearizeFailure::Budget, 2},
    };
    for (const Case& c : cases) {
        ClosedForm source(c.compute);
        Evaluator ev = evaluator(source, {at("A1")}, {}, c.budget);
        const auto linear = solver::linearize(ev, std::vector<double>{0});
        ASSERT_FALSE(linear);
        EXPECT_EQ(linear.error(), c.want);
        EXPECT_EQ(ev.evaluations, c.evaluations);
    }
}

TEST(SolverLinearize, TestPointTakesTheFixedOffsets) {
    ClosedForm source([](CellRef, const ClosedForm::Cells&) { return Value::number(1); });
    std::vector<CellRef> variables;
    for (std::uint32_t row = 0; row < 12; ++row) variables.push_back(CellRef{row, 0});
    Evaluator ev = evaluator(source, variables);
    ASSERT_TRUE(solver::linearize(ev, std::vector<double>(12, 0.0)));
    // The start is all zeros, so the written inputs are the offsets themselves. They alternate in
    // sign, the positive ones coming round after five and the negative ones after three, so
    // neighbouring variables do not move alike.
    const double want[] = {1.7, -0.8, 2.3, -0.6, 2.9, -1.0, 2.0, -0.8, 2.6, -0.6, 1.7, -1.0};
    // last_inputs holds the final run, so this test relies on the point of fixed offsets being
    // evaluated last.
    ASSERT_EQ(source.last_inputs.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(source.last_inputs[i].value.as_number(), want[i], 1e-12) << i;
    EXPECT_EQ(ev.evaluations, 15u);
}

TEST(SolverLinearize, ProgramFollowsTheGoal) {
    const solver::LinearModel linear{{3, -2}, 7, {{1, 1}}, {-10}};
    const std::vector<solver::Row> rows{{at("B1"), 10, std::nullopt, Sense::Ge}};
    // The program is a minimisation, so Max turns the signs of the costs: {3, −2} becomes {−3, 2}.
    const auto max = solver::linear_program(linear, rows, solver::Goal::Max, 0);
    EXPECT_EQ(max.objective, (std::vector<double>{-3, 2}));
    ASSERT_EQ(max.rows.size(), 1u);
    EXPECT_EQ(max.rows[0].coefficients, (std::vector<double>{1, 1}));
    EXPECT_EQ(max.rows[0].sense, Sense::Ge);
    // The constant moves to the other side: x + y − 10 >= 0 becomes x + y >= 10.
    EXPECT_EQ(max.rows[0].rhs, 10);
    EXPECT_EQ(max.work_budget, 2'000'000'000u);

    EXPECT_EQ(solver::linear_program(linear, rows, solver::Goal::Min, 0).objective, (std::vector<double>{3, -2}));

    const auto value = solver::linear_program(linear, rows, solver::Goal::Value, 20);
    // For a target value there is nothing to minimise, so the costs are zero and the target
    // becomes an extra equality row after the others: 3x − 2y + 7 = 20, so the right side is 20 −
    // 7 = 13.
    EXPECT_EQ(value.objective, (std::vector<double>{0, 0}));
    ASSERT_EQ(value.rows.size(), 2u);
    EXPECT_EQ(value.rows[1].coefficients, (std::vector<double>{3, -2}));
    EXPECT_EQ(value.rows[1].sense, Sense::Eq);
    EXPECT_EQ(value.rows[1].rhs, 13);
}

TEST(SolverLinearize, WorkBudgetGrowsWithABigProgram) {
    // A small program gets a flat 2,000,000,000, as the test before shows. Here the size sets the
    // figure, about 6.4e13, which needs 64 bits.
    solver::LinearModel linear;
    linear.c.assign(200, 1.0);
    linear.a.assign(40000, std::vector<double>(1, 0.0));
    linear.k.assign(40000, 0.0);
    const std::vector<solver::Row> rows(40000, solver::Row{});
    // 20,000 passes over (40,000 + 1) × (80,000 + 401) entries
    EXPECT_EQ(solver::linear_program(linear, rows, solver::Goal::Min, 0).work_budget, std::uint64_t{20000} * 40001 * 80401);
}

// ---- On a workbook ----

TEST(SolverLinearize, TrialOfAWorkbookGivesTheModelAndLeavesTheDocument) {
    Session session = book({"Sheet1"}, {{"A1", "2"}, {"A2", "5"}, {"C1", "=3*A1-2*A2+7"}, {"B1", "=A1+A2"},
                                        {"B2", "12"}, {"D1", "=A1*A2"}});
    const auto model = solver::parse_model(
        session, json{{"objective", "C1"}, {"variables", "A1:A2"}, {"constraints", {"B1 <= B2", "A1 <= 4"}}});
    ASSERT_TRUE(model) << model.error().message();
    const solver::Problem problem = solver::build_problem(*model);
    // B1 <= B2 has a cell on its right and becomes the row; A1 <= 4 becomes an upper bound.
    ASSERT_EQ(problem.rows.size(), 1u);
    EXPECT_EQ(problem.upper[0], 4);

    // Keeps a second handle to the workbook. ptr_eq further down shows that the document still
    // holds this same one after the trials.
    const auto before = session.docs[0].wb;
    solver::TrialRuns source(whatif::Trial::make(session.docs[0]));
    Evaluator ev{source, std::nullopt, model->variables, problem.rows, model->sheet, model->objective, 0, 100};
    const auto linear = solver::linearize(ev, std::vector<double>{2, 5});
    ASSERT_TRUE(linear);
    EXPECT_NEAR(linear->c[0], 3, 1e-9);
    EXPECT_NEAR(linear->c[1], -2, 1e-9);
    EXPECT_NEAR(linear->k_f, 7, 1e-9);
    // The row is B1 − B2, so the 12 in B2 ends up as the constant −12.
    EXPECT_NEAR(linear->k[0], -12, 1e-9);
    EXPECT_EQ(ev.evaluations, 5u);
    EXPECT_TRUE(session.docs[0].wb.ptr_eq(before));

    // A1*A2 is linear along each variable alone, and unit steps from (2, 5) give the slopes 5 and
    // 2. A point that moves both at once is off by the product of the two moves, which is what the
    // test points are for.
    Evaluator product{source, std::nullopt, model->variables, {}, model->sheet, at("D1"), 0, 100};
    const auto not_linear = solver::linearize(product, std::vector<double>{2, 5});
    ASSERT_FALSE(not_linear);
    EXPECT_EQ(not_linear.error(), LinearizeFailure::Nonlinear);
}

// The same trials without forks: every point runs on this thread.
class OneThread final : public solver::TrialSource {
public:
    // Passes on run and nothing else. fork and repeats stay those of the base class, so linearize
    // gets no forks even though the inner source could give them.
    explicit OneThread(solver::TrialSource& inner) : inner_(inner) {}
    std::vector<Value> run(std::span<const whatif::TrialInput> inputs,
                           std::span<const whatif::TrialOutput> outputs) override {
        return inner_.run(inputs, outputs);
    }

private:
    solver::TrialSource& inner_;
};

TEST(SolverLinearize, StepsSharedAmongThreadsGiveWhatOneThreadGives) {
    // 40 variables in A1:A40 with weights in B; the objective C1 and the row D1 read them all.
    Session session = book({"Sheet1"}, {{"C1", "=SUMPRODUCT(A1:A40,B1:B40)+1/3"}, {"D1", "=SUM(A1:A40)/7"}});
    for (int i = 1; i <= 40; ++i) {
        const std::string row = std::to_string(i);
        ASSERT_TRUE(session.execute("cell.set", json{{"cell", "A" + row}, {"input", std::to_string(i % 7)}}));
        // Tenths, and the third and seventh in the formulas, are rounded in binary, so the exact
        // comparisons below hold just when both ways do the same arithmetic.
        ASSERT_TRUE(session.execute("cell.set", json{{"cell", "B" + row}, {"input", std::to_string(0.1 * i - 1.3)}}));
    }
    std::vector<CellRef> variables;
    for (std::uint32_t row = 0; row < 40; ++row) variables.push_back(CellRef{row, 0});
    const std::vector<solver::Row> rows{{at("D1"), 3, std::nullopt, Sense::Le}};
    // A full pass takes 1 + 40 + 2 = 43 evaluations, so a budget of 42 lacks the last test point.
    const std::vector<double> x0(40, 1.5);
    // Enough for all, cut in the unit steps, cut at the test points.
    for (const std::uint64_t budget : {100u, 20u, 42u}) {
        solver::TrialRuns shared(whatif::Trial::make(session.docs[0]));
        // Without a fork both sides would run on one thread and the comparison would show nothing.
        ASSERT_TRUE(shared.fork());
        solver::TrialRuns alone_inner(whatif::Trial::make(session.docs[0]));
        OneThread alone(alone_inner);
        Evaluator many{shared, std::nullopt, variables, rows, 0, at("C1"), 0, budget};
        Evaluator one{alone, std::nullopt, variables, rows, 0, at("C1"), 0, budget};
        const auto got = solver::linearize(many, x0);
        const auto want = solver::linearize(one, x0);
        // The counts have to agree when the budget cuts the work short too, so the threads may not
        // overrun it.
        EXPECT_EQ(many.evaluations, one.evaluations) << budget;
        ASSERT_EQ(static_cast<bool>(got), static_cast<bool>(want)) << budget;
        if (!want) {
            EXPECT_EQ(got.error(), want.error());
            continue;
        }
        EXPECT_EQ(got->c, want->c);
        EXPECT_EQ(got->a, want->a);
        EXPECT_EQ(got->k_f, want->k_f);
        EXPECT_EQ(got->k, want->k);
    }
}

TEST(SolverLinearize, AVolatileFormulaKeepsTheTrialsOnOneThread) {
    Session session = book({"Sheet1"}, {{"A1", "1"}, {"C1", "=A1+RAND()"}});
    solver::TrialRuns source(whatif::Trial::make(session.docs[0]));
    EXPECT_FALSE(source.fork());
    // RAND can give another value for the same point, so the evaluator must not reuse the last
    // run.
    EXPECT_FALSE(source.repeats());
}

}  // namespace
