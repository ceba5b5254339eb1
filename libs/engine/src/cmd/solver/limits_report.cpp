#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "orlith_engine/cmd/solver/optimise.h"
#include "orlith_engine/cmd/solver/reports.h"
#include "point_terms.h"

namespace orlith_engine::cmd::solver {
namespace {

using orlith_core::value::Value;

constexpr std::array<std::string_view, 3> LIMITS_OBJECTIVE_HEADERS = {"Objective Cell", "Name", "Value"};
constexpr std::array<std::string_view, 7> LIMITS_VARIABLE_HEADERS = {
    "Variable Cell", "Name", "Value", "Lower Limit", "Objective Result", "Upper Limit", "Objective Result"};

// One end of a variable's range: the limit and the objective there (empty when none).
struct LimitEnd {
    Value limit;
    Value objective;
};

// The objective cell's value at `point`, from one evaluation beyond the budget spent.
double objective_at(Evaluator& evaluator, const std::vector<double>& point) {
    evaluator.objective_var.reset();
    evaluator.max_evaluations = evaluator.evaluations + 1;
    const auto evaluation = evaluator.eval(point);
    return evaluation ? evaluation->objective : std::numeric_limits<double>::quiet_NaN();
}

// GRG calls a variable unbounded once it passes 1e15 × (|start| + 1), a point one
// limit's share of the budget may not reach; the variable is tried at twice that.
constexpr double PAST_UNBOUNDED = 2e15;

// Whether variable `i` of `point`, moved from where it stands past the point where
// GRG would call it unbounded towards `goal`, still meets every constraint. Costs
// one evaluation beyond the budget.
bool holds_past_unbounded(Evaluator& evaluator, const ReportInput& input, std::vector<double> point, std::size_t i,
                          Goal goal) {
    if (i >= point.size()) return false;
    const double far = PAST_UNBOUNDED * (std::fabs(point[i]) + 1);
    point[i] = goal == Goal::Max ? far : -far;
    evaluator.max_evaluations = evaluator.evaluations + 1;
    const auto evaluation = evaluator.eval(point);
    return evaluation && terms::rows_hold(*evaluation, input.problem.rows);
}

// Variable `i` pushed as far as it goes towards `goal` inside the box.
LimitEnd limit_towards(Evaluator& evaluator, const ReportInput& input, std::size_t i, Goal goal,
                       const std::vector<double>& lower, const std::vector<double>& upper, std::uint64_t budget) {
    evaluator.objective_var = i;
    evaluator.evaluations = 0;
    evaluator.max_evaluations = budget;
    const std::vector<bool> continuous(input.final.size(), false);
    const Optimised optimised =
        optimise(evaluator, input.model, goal, input.final, lower, upper, continuous, input.model.target, 0);
    if (const auto* solved = std::get_if<Outcome::Solved>(&optimised.outcome); solved && !optimised.not_linear) {
        // A search a limit stopped with no bound that way may not have seen it is unbounded.
        const double bound = goal == Goal::Max ? upper[i] : lower[i];
        if (solved->limit && std::isinf(bound) && holds_past_unbounded(evaluator, input, solved->point, i, goal))
            return {Value::from("Unbounded"), Value()};
        const double limit = i < solved->point.size() ? solved->point[i] : std::numeric_limits<double>::quiet_NaN();
        return {report_number(limit), report_number(objective_at(evaluator, solved->point))};
    }
    if (std::holds_alternative<Outcome::Unbounded>(optimised.outcome)) return {Value::from("Unbounded"), Value()};
    return {Value::error(orlith_core::value::CellError::NA), Value()};
}

}  // namespace

orlith_core::Result<ReportCells, EngineError> limits_report(const orlith_model::sheet::Sheet& model_sheet,
                                                            TrialSource& trial, const ReportInput& input) {
    const Model& model = input.model;
    const auto& integer = input.problem.integer;
    if (std::find(integer.begin(), integer.end(), true) != integer.end())
        return EngineError(
            EngineError::Message{"The Limits report doesn't apply to models with integer or binary constraints."});
    if (model.method == Method::Evolutionary)
        return EngineError(EngineError::Message{"The Limits report is available for Simplex LP and GRG Nonlinear."});

    const std::size_t n = model.variables.size();
    const std::uint64_t budget = std::max<std::uint64_t>(input.max_evaluations / std::max<std::size_t>(2 * n, 1), n + 3);
    Evaluator evaluator{trial, std::nullopt, model.variables, input.problem.rows, model.sheet, model.objective, 0, 1};
    const auto at_final = evaluator.eval(input.final);
    const double objective = at_final ? at_final->objective : std::numeric_limits<double>::quiet_NaN();

    std::vector<std::vector<Value>> variable_rows;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> lower = input.final;
        std::vector<double> upper = input.final;
        lower.resize(n, 0.0);
        upper.resize(n, 0.0);
        lower[i] = i < input.problem.lower.size() ? input.problem.lower[i] : -std::numeric_limits<double>::infinity();
        upper[i] = i < input.problem.upper.size() ? input.problem.upper[i] : std::numeric_limits<double>::infinity();
        const LimitEnd low = limit_towards(evaluator, input, i, Goal::Min, lower, upper, budget);
        const LimitEnd high = limit_towards(evaluator, input, i, Goal::Max, lower, upper, budget);
        std::vector<Value> row = reference_and_name(model_sheet, model.variables[i]);
        row.push_back(report_number(i < input.final.size() ? input.final[i] : std::numeric_limits<double>::quiet_NaN()));
        row.insert(row.end(), {low.limit, low.objective, high.limit, high.objective});
        variable_rows.push_back(std::move(row));
    }

    ReportCells cells;
    title(cells, ReportKind::Limits, model_sheet.name);
    std::vector<Value> objective_row = reference_and_name(model_sheet, model.objective);
    objective_row.push_back(report_number(objective));
    const std::uint32_t row = table(cells, 3, LIMITS_OBJECTIVE_HEADERS, std::span(&objective_row, 1));
    table(cells, row, LIMITS_VARIABLE_HEADERS, variable_rows);
    return cells;
}

}  // namespace orlith_engine::cmd::solver
