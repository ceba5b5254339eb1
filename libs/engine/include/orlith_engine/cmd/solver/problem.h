#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/whatif/trial.h"

// What the solving methods see of a model: bounds, integer flags and the rows
// evaluated at every point, the budgeted evaluation of points, and the linear
// model of a problem that is linear.
namespace orlith_engine::cmd::solver {

// Row senses; numbered apart from Rel, so they convert by meaning (sense_of).
enum class Sense : std::uint8_t { Le = 0, Ge = 1, Eq = 2 };

// A cell's value as the solver reads it: a number itself, TRUE 1, FALSE and
// empty 0, anything else NaN.
double evaluated_number(const orlith_core::value::Value& value);

// The sense of a comparison; none for an integrality relation.
std::optional<Sense> sense_of(Rel rel);

// One evaluated constraint; its residual is left minus right.
struct Row {
    CellRef lhs;
    double rhs_const = 0;  // 0 when the right side is a cell
    std::optional<CellRef> rhs_cell;
    Sense sense = Sense::Le;

    bool operator==(const Row&) const = default;
};

// One entry per variable in each list; minus or plus infinity where there is no bound.
struct Problem {
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<bool> integer;
    std::vector<Row> rows;
};

// Comparisons of one variable with a number become bounds; the rest become rows.
// Contradictory bounds are left for the solve to report.
Problem build_problem(const Model& model);

// Where an evaluator's points are tried: a trial copy of the document, or
// anything else that computes the outputs from the inputs.
class TrialSource {
public:
    virtual ~TrialSource() = default;
    virtual std::vector<orlith_core::value::Value> run(std::span<const whatif::TrialInput> inputs,
                                                       std::span<const whatif::TrialOutput> outputs) = 0;
    // An independent source giving the same values, to run on another thread;
    // none when values depend on the order of runs.
    virtual std::unique_ptr<TrialSource> fork() const { return nullptr; }
    // The same inputs give the same values run after run.
    virtual bool repeats() const { return false; }
};

// Points tried on a trial copy of the document.
class TrialRuns final : public TrialSource {
public:
    explicit TrialRuns(whatif::Trial trial) : trial_(std::move(trial)) {}
    std::vector<orlith_core::value::Value> run(std::span<const whatif::TrialInput> inputs,
                                               std::span<const whatif::TrialOutput> outputs) override {
        return trial_.run(inputs, outputs);
    }
    std::unique_ptr<TrialSource> fork() const override {
        return trial_.order_free() ? std::make_unique<TrialRuns>(trial_) : nullptr;
    }
    bool repeats() const override { return trial_.order_free(); }

private:
    whatif::Trial trial_;
};

// Residuals per row in row order, and the objective value; either may be NaN.
struct Evaluation {
    std::vector<double> residuals;
    // Per row, 1 + |left| + |right|: what a residual is measured against.
    std::vector<double> scales;
    double objective = 0;
};

// Evaluates points within a budget. Every method learns the workbook's values
// only through eval.
struct Evaluator {
    TrialSource& trial;
    // When set, a point's objective is its entry here (the objective cell is still read).
    std::optional<std::size_t> objective_var;
    std::vector<CellRef> variables;
    std::vector<Row> rows;
    std::size_t sheet = 0;
    CellRef objective;
    std::uint64_t evaluations = 0;
    std::uint64_t max_evaluations = 0;

    // Set once a point's objective read as a number.
    bool objective_was_number = false;
    // The last point run on its own and its cells' values: a method that asks
    // for the same point again (the start, a solution checked twice) is not
    // run again on a source that repeats itself.
    std::optional<std::vector<double>> last_point{};
    std::vector<orlith_core::value::Value> last_values{};

    // None, without evaluating, once the budget is spent. A number that is not
    // finite is written as #NUM!; TRUE reads as 1, empty as 0, text, errors and arrays as NaN.
    std::optional<Evaluation> eval(std::span<const double> point);
    // eval of each point in order, with the same budget and counts, the points
    // shared out among forks of the source on other threads when there are
    // enough of them; none from the first point past the budget.
    std::vector<std::optional<Evaluation>> eval_each(std::span<const std::vector<double>> points);
    // At `point`, the objective cell (first) or a constraint's cell that does not
    // read as a number; none when every one does. Outside the budget.
    std::optional<CellRef> first_not_number(std::span<const double> point);
    // The objective's value, then each row's left side and right-side cell, at
    // `point`, outside the budget.
    std::vector<orlith_core::value::Value> cell_values(std::span<const double> point);

private:
    // The cells' values at `point` as `source` computes them.
    std::vector<orlith_core::value::Value> values_on(TrialSource& source, std::span<const double> point) const;
    // What eval gives for the cells' values at `point`.
    Evaluation evaluation_of(std::span<const orlith_core::value::Value> values, std::span<const double> point);
};

// f(x) = c·x + k_f and r_j(x) = a_j·x + k_j.
struct LinearModel {
    std::vector<double> c;
    double k_f = 0;
    std::vector<std::vector<double>> a;  // one list of n per row
    std::vector<double> k;
};

enum class LinearizeFailure : std::uint8_t {
    Error,      // the start point does not evaluate to finite numbers
    Nonlinear,  // the test point is off the unit steps' model
    Budget,
};

// Unit steps from x0, checked at two more points, one inside the bounds
// (the middle of a finite box) and one at fixed offsets: n + 3 evaluations.
orlith_core::Result<LinearModel, LinearizeFailure> linearize(Evaluator& evaluator, std::span<const double> x0,
                                                             std::span<const double> lower = {},
                                                             std::span<const double> upper = {});

// The objective and every row at x are what the linear model predicts, each
// within a millionth of 1 + |value| + |prediction| (a row: of its two sides).
bool follows_model(const Evaluation& at, const LinearModel& linear, std::span<const double> x);

// coefficients · x `sense` rhs.
struct LpRow {
    std::vector<double> coefficients;
    Sense sense = Sense::Le;
    double rhs = 0;
};

// Minimises objective · x under the rows.
struct LinearProgram {
    std::vector<double> objective;
    std::vector<LpRow> rows;
    // Pivot work left; every simplex call of one solve draws on it by reference.
    std::uint64_t work_budget = 0;
};

// The program of a linear model over the evaluated rows and the model's goal;
// a value goal becomes a last equality row.
LinearProgram linear_program(const LinearModel& linear, std::span<const Row> rows, Goal goal, double target);

}  // namespace orlith_engine::cmd::solver
