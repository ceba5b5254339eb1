#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/solver.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/optimise.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/cmd/solver/reports.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"
#include "point_terms.h"

namespace orlith_engine::cmd::solver {
namespace {

using nlohmann::json;
using orlith_core::value::Value;

// The most the workLimit option multiplies the simplex method's pivot work by.
constexpr double MOST_WORK_SCALE = 1000;

// The options of the command itself, beside the model's.
struct SolveOptions {
    std::uint32_t max_evaluations = 0;
    double integer_tolerance = 0;  // a fraction
    double work_scale = 1;
    bool keep = true;
    bool save_model = true;
};

SolveOptions solve_options(const json& params) {
    SolveOptions options;
    options.max_evaluations = evaluation_budget(params);
    if (const auto percent = f64_param(params, "integerOptimality"); percent && !std::isnan(*percent))
        options.integer_tolerance = std::clamp(*percent, 0.0, 100.0) / 100;
    if (const auto scale = f64_param(params, "workLimit")) options.work_scale = std::min(*scale, MOST_WORK_SCALE);
    options.keep = bool_param(params, "keep").value_or(true);
    options.save_model = bool_param(params, "saveModel").value_or(true);
    return options;
}

// workLimit, when given, is a whole number of at least 1 (above 1000 it is
// 1000): a mistyped limit is refused rather than run as the default.
std::optional<EngineError> bad_work_limit(const json& params) {
    const auto it = params.find("workLimit");
    if (it == params.end() || it->is_null()) return std::nullopt;
    const double scale = it->is_number() ? it->get<double>() : std::numeric_limits<double>::quiet_NaN();
    if (scale >= 1 && scale == std::floor(scale)) return std::nullopt;
    return bad(SOLVER_ID, "`workLimit` must be a whole number of at least 1");
}

bool has_objective(const json& params) {
    for (const std::string_view key : {"objective", "setObjective", "set"})
        if (const auto text = str_param(params, key); text && !orlith_core::utf8::trim(*text).empty()) return true;
    return false;
}

// A variable cell's value as a number to start from: booleans as 0 and 1, anything else not a number as 0.
double start_value(const Value& value) {
    if (value.is_number()) return value.as_number();
    if (value.is_bool()) return value.as_bool() ? 1 : 0;
    return 0;
}

std::vector<double> start_point(const orlith_model::workbook::Workbook& wb, const Model& model) {
    const auto* sheet = wb.sheet(model.sheet);
    std::vector<double> start;
    start.reserve(model.variables.size());
    for (const CellRef& cell : model.variables)
        start.push_back(sheet ? start_value(sheet->value(cell.row, cell.col)) : 0);
    return start;
}

bool bounded(std::span<const double> bounds) {
    return std::all_of(bounds.begin(), bounds.end(), [](double b) { return std::isfinite(b); });
}

struct Status {
    std::string_view status;
    std::string message;
};

const Status NOT_LINEAR{
    "notLinear", "The model isn't linear in the variable cells, so Simplex LP can't solve it. Try GRG Nonlinear."};
const Status INFEASIBLE{"infeasible", "Solver could not find a solution that satisfies all constraints."};

// A model whose objective or constraint cell is text or an error has no
// optimum to look for, whatever a method would report.
Status not_a_number(const Model& model, const CellRef& cell) {
    if (cell == model.objective) return {"notNumeric", "The objective cell does not contain a number."};
    return {"notNumeric", "The constraint cell `" + cell.a1() + "` does not contain a number."};
}

std::string_view limit_name(Limit limit) {
    switch (limit) {
        case Limit::Evaluations: return "evaluation limit";
        case Limit::Nodes: return "branch-and-bound node limit";
        case Limit::Work: return "work limit (the workLimit option raises it)";
    }
    return "evaluation limit";
}

// The best bound and the gap in the objective cell's terms; the cell's value
// at the solution is `reached`.
std::string bound_text(const Outcome::Solved& solved, Goal goal, std::optional<double> reached) {
    if (!solved.bound || !reached || goal == Goal::Value) return {};
    const double gap = std::max(0.0, solved.objective - *solved.bound);
    const double bound = goal == Goal::Max ? *reached + gap : *reached - gap;
    if (!std::isfinite(bound)) return " No bound on the best objective is known.";
    return " The best possible objective is " + orlith_core::value::number_to_text(bound) + ", " +
           orlith_core::value::number_to_text(gap) + " from the solution found.";
}

Status limit_solved(std::optional<Limit> limit, Method method) {
    if (!limit && method == Method::Grg)
        return {"notConverged",
                "Solver stopped short of a locally optimal solution; the best solution found satisfies the "
                "constraints."};
    return {"iterationLimit", "Solver stopped at its " + std::string(limit_name(limit.value_or(Limit::Evaluations))) +
                                  "; the best solution found satisfies the constraints."};
}

Status solved_status(const Outcome::Solved& solved, Method method, std::optional<EvoStop> evo_stop) {
    if (!solved.converged) return limit_solved(solved.limit, method);
    switch (method) {
        case Method::Simplex: return {"optimal", "Solver found an optimal solution. All constraints are satisfied."};
        case Method::Grg:
            return {"converged", "Solver converged to a locally optimal solution. All constraints are satisfied."};
        case Method::Evolutionary:
            if (evo_stop == EvoStop::Stalled)
                return {"cannotImprove",
                        "Solver stopped when the best solution stopped improving. All constraints are satisfied."};
            return {"converged", "The population converged. The best solution found satisfies all constraints."};
    }
    return limit_solved(solved.limit, method);
}

Status status_of(const Optimised& done, Method method) {
    if (done.not_linear) return NOT_LINEAR;
    if (const auto* solved = std::get_if<Outcome::Solved>(&done.outcome))
        return solved_status(*solved, method, done.evo_stop);
    if (std::holds_alternative<Outcome::Infeasible>(done.outcome)) return INFEASIBLE;
    if (std::holds_alternative<Outcome::Unbounded>(done.outcome))
        return {"unbounded", "The objective can grow without limit: the problem is unbounded."};
    const Limit limit = std::get<Outcome::Stopped>(done.outcome).limit;
    return {"iterationLimit",
            "Solver stopped at its " + std::string(limit_name(limit)) + " without finding a feasible solution."};
}

// A value goal is met when the objective is the target within the rows' tolerance.
bool meets_target(double objective, double target) {
    return std::fabs(objective - target) <= terms::ROW_HOLDS_WITHIN * (1 + std::fabs(objective) + std::fabs(target));
}

// The parameters to solve with: the given ones, over the active sheet's saved model when asked.
orlith_core::Result<json, EngineError> solve_params(const orlith_model::workbook::Workbook& wb, const json& given) {
    if (bool_param(given, "saved") != true) return given;
    std::optional<json> merged = saved_model_under(wb, given);
    if (!merged) return EngineError(EngineError::Message{"This sheet has no saved Solver model."});
    return std::move(*merged);
}

// Writes the solution into the variable cells and saves the model, as asked, in one edit.
orlith_core::Result<void, EngineError> write_back(Session& session, const Model& model,
                                                  const std::vector<double>* solution, bool save) {
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        if (solution) {
            auto sheet = ctx.sheet_mut(model.sheet);
            if (!sheet) return sheet.error();
            for (std::size_t i = 0; i < solution->size() && i < model.variables.size(); ++i)
                sheet.value()->set_value(model.variables[i].row, model.variables[i].col,
                                         whatif::tried_number((*solution)[i]));
            for (const CellRef& cell : model.variables) ctx.changed.emplace_back(model.sheet, cell);
        }
        if (save) save_model(ctx.wb, model);
        return {};
    });
}

json number_or_null(double x) { return std::isfinite(x) ? json(x) : json(); }

std::optional<EngineError> missing_bounds(const Model& model, const Problem& problem) {
    if (model.method != Method::Evolutionary || !model.evo.require_bounds ||
        (bounded(problem.lower) && bounded(problem.upper)))
        return std::nullopt;
    return EngineError(EngineError::Message{
        "The Evolutionary method needs a lower and an upper bound on every variable cell (constraints such as "
        "\"A1:A3 <= 10\"), or requireBounds: false."});
}

// What the method ended with, and whether the objective or a constraint was
// ever a number.
struct Solve {
    Optimised done;
    std::optional<CellRef> not_number;  // at the start
    bool never_a_number = false;        // the objective, at every point tried
    std::uint64_t evaluations = 0;
};

Solve solve(Evaluator& evaluator, const Model& model, const Problem& problem, std::span<const double> start,
            const SolveOptions& options) {
    Solve out{Optimised{Outcome::Infeasible{}, false, std::nullopt}, evaluator.first_not_number(start)};
    if (!out.not_number)
        out.done = optimise(evaluator, model, model.goal, start, problem.lower, problem.upper, problem.integer,
                            model.target, options.integer_tolerance, options.work_scale);
    out.evaluations = evaluator.evaluations;
    out.never_a_number = !out.not_number && !evaluator.objective_was_number;
    return out;
}

// The status and the solution the command reports, with the workbook's values at it.
struct Ending {
    Status status;
    const Outcome::Solved* solved = nullptr;
    std::optional<Evaluation> final_eval;
};

// The solution evaluated once more, with one evaluation added to the budget.
// The simplex method trusts a linearity test at one point; the solution
// itself shows whether the real constraints hold there.
void check_again(Evaluator& evaluator, const Model& model, const Problem& problem, Solve& run, Ending& ending) {
    ending.solved = std::get_if<Outcome::Solved>(&run.done.outcome);
    if (run.not_number || run.never_a_number) ending.solved = nullptr;
    if (!ending.solved) return;
    if (evaluator.max_evaluations < std::numeric_limits<std::uint64_t>::max()) ++evaluator.max_evaluations;
    ending.final_eval = evaluator.eval(ending.solved->point);
    if (model.method == Method::Simplex && !(ending.final_eval && terms::rows_hold(*ending.final_eval, problem.rows))) {
        run.done.not_linear = true;
        ending.solved = nullptr;
        ending.final_eval.reset();
    }
}

Status decided_status(const Model& model, const Solve& run) {
    if (run.not_number) return not_a_number(model, *run.not_number);
    if (run.never_a_number) return not_a_number(model, model.objective);
    return status_of(run.done, model.method);
}

// A value goal the solution misses is no solution: the message gives the
// closest value found. A solution short of its proof gives the gap left.
void value_goal_rule(const Model& model, Ending& ending) {
    const auto& at = ending.final_eval;
    if (ending.solved && model.goal == Goal::Value && !(at && meets_target(at->objective, model.target))) {
        ending.status = INFEASIBLE;
        if (at && std::isfinite(at->objective))
            ending.status.message += " The closest value of the objective found is " +
                                     orlith_core::value::number_to_text(at->objective) + ".";
        ending.solved = nullptr;
        ending.final_eval.reset();
    } else if (ending.solved && !ending.solved->converged) {
        ending.status.message +=
            bound_text(*ending.solved, model.goal, at ? std::optional<double>(at->objective) : std::nullopt);
    }
}

// The solution's and the start's values by variable cell; empty without a solution.
std::pair<json, json> values_and_original(const Model& model, const Outcome::Solved* solved,
                                          std::span<const double> start) {
    json values = json::object();
    json original = json::object();
    if (solved)
        for (std::size_t i = 0; i < solved->point.size() && i < model.variables.size(); ++i) {
            const std::string at = model.variables[i].a1();
            values[at] = number_or_null(solved->point[i]);
            original[at] = start[i];
        }
    return {std::move(values), std::move(original)};
}

}  // namespace

orlith_core::Result<json, EngineError> run(Session& session, const json& given) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto params = solve_params(*doc.value()->wb, given);
    if (!params) return params.error();

    if (!has_objective(*params)) {
        const auto& wb = *doc.value()->wb;
        std::optional<json> saved = saved_model(wb, static_cast<std::size_t>(wb.active_sheet));
        session.requests.emplace_back(UiRequest::OpenDialog{"solver", json::object()});
        return json{{"model", saved ? std::move(*saved) : json()}};
    }

    if (auto refused = bad_work_limit(*params)) return std::move(*refused);
    const auto model = parse_model(session, *params);
    if (!model) return model.error();
    const SolveOptions options = solve_options(*params);
    const auto kinds = report_kinds(SOLVER_ID, *params);
    if (!kinds) return kinds.error();
    const Problem problem = build_problem(*model);
    const std::vector<double> start = start_point(*doc.value()->wb, *model);

    TrialRuns trial(whatif::Trial::make(*doc.value()));
    Evaluator evaluator{trial,           std::nullopt,     model->variables, problem.rows, model->sheet,
                        model->objective, 0,                options.max_evaluations};
    if (auto refused = missing_bounds(*model, problem)) return std::move(*refused);

    Solve solved_run = solve(evaluator, *model, problem, start, options);
    Ending ending;
    check_again(evaluator, *model, problem, solved_run, ending);
    ending.status = decided_status(*model, solved_run);
    value_goal_rule(*model, ending);
    const Outcome::Solved* solved = ending.solved;
    auto [values, original] = values_and_original(*model, solved, start);

    const bool write_solution = options.keep && solved;
    if (write_solution || options.save_model) {
        const auto written = write_back(session, *model, write_solution ? &solved->point : nullptr,
                                        options.save_model);
        if (!written) return written.error();
    }

    const auto after = session.doc();
    if (!after) return after.error();
    const Status& status = ending.status;
    json result{{"status", status.status},
                {"message", status.message},
                {"objective", ending.final_eval ? number_or_null(ending.final_eval->objective) : json()},
                {"values", std::move(values)},
                {"original", std::move(original)},
                {"model", model_params(*after.value()->wb, *model)},
                {"evaluations", solved_run.evaluations},
                {"changed", write_solution}};
    if (kinds.value() && solved) {
        const auto sheets = write_reports(session, *kinds.value(),
                                          ReportInput{start, solved->point, std::string(status.message), *model,
                                                      problem, options.max_evaluations});
        if (!sheets) return sheets.error();
        result["reports"] = *sheets;
    }
    return result;
}

}  // namespace orlith_engine::cmd::solver
