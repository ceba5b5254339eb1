/*
 * Builds the list of commands and looks commands up in it. Groups of rows come from the `specs`
 * functions of the command namespaces; the solver, forecast and analysis rows are put together
 * here, next to their long parameter texts. The first call of `command_specs` builds the table,
 * and later calls return a view of that same vector. `find_command` then searches a table by id
 * and hands back a pointer into it, or null. Row order is the order of the `append` calls, and
 * both the listing and the search follow it.
 */
#include "orlith_engine/cmd/table.h"

#include <algorithm>
#include <vector>

#include "orlith_engine/cmd/analysis.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/draw.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/file.h"
#include "orlith_engine/cmd/forecast.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/pivot.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_engine/cmd/review.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/cmd/slicer.h"
#include "orlith_engine/cmd/solver.h"
#include "orlith_engine/cmd/spelling.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/cmd/whatif.h"

namespace orlith_engine::cmd {
namespace {

// Help text for callers, not a schema: nothing in this file parses it, so a change to a default or
// limit here must be matched by hand in the handler. The `~` delimiter lets the text hold quotes
// unescaped, and it ends only at a closing bracket followed by `~` and a quote.
constexpr std::string_view SOLVER_PARAMS = R"~({objective: "B10" (formula cell), goal?: max|min|value (default max), value?: number (for goal value), variables: "B2:B4,D1" (≤200 constant cells, same sheet), constraints?: ["B5 <= 10", "B2:B4 >= C2:C4", "B2 int", "B3 bin", {lhs: "B6", op: "=", rhs: 3 | "C6"}], nonNegative?: bool (default true: variables without a lower bound get 0), method?: grg|simplex|evolutionary (default grg), populationSize?: 100, mutationRate?: 0.075, randomSeed?: 0 (a fixed seed, so runs repeat), convergence?: 0.0001, generationsWithoutImprovement?: 50, requireBounds?: bool (default true: every variable needs both bounds; false searches within ±100 of the start) (Evolutionary options), keep?: bool (default true; false restores the original values), saveModel?: bool (default true: hidden solver_* names), maxEvaluations?: 20000, integerOptimality?: percent (default 0), workLimit?: 1 (a multiple of the simplex method's pivot work, 1 to 1000), saved?: bool (solve the sheet's saved model; other params override), reports?: [answer|limits] (written on new sheets when a solution is found)} → {status: optimal|converged|cannotImprove|iterationLimit|infeasible|unbounded|notLinear|notNumeric|notConverged, message, objective, values: {cell: value}, original: {cell: value}, model: the model as params, evaluations, changed, reports?: [sheet names]}. No `objective` → {model: the saved model} (the menu opens the dialog).)~";
// The keys `values`, `original`, `message` and `model` carry the same names as in the reply
// described by SOLVER_PARAMS, which is what lets that reply be passed on unchanged. Renaming a key
// in one text means renaming it in the other.
constexpr std::string_view SOLVER_REPORT_PARAMS = R"~({reports: [answer|limits], values?: {cell: number} (the solution; default the variable cells' current values), original?: {cell: number} (the values before solving; default `values`), message?: text (the result line), model?: data.solver params (default the sheet's saved model, with any data.solver params given here over it)} → {sheets: [names]}. Writes Answer and Limits reports on new sheets before the model's sheet; Limits needs Simplex LP or GRG Nonlinear and no integer constraints. data.solver's result can be passed as is.)~";
// The two size limits stated here work together: a history of 10,000 rows leaves room for 50
// periods (500,000 / 10,000), while the full 10,000 periods need a history of 50 rows or fewer.
constexpr std::string_view FORECAST_SHEET_PARAMS = R"~({timeline?: "A2:A25", values?: "B2:B25" (default: the first two columns of `range`, the selection or the current region; a text first cell is the header), end?: timeline value or date text | periods?: n (default: a third of the history, at least 1; ≤10,000 and history × periods ≤ 500,000; history ≤ 10,000 rows), forecastStart?: a timeline value or date text on the history, before its last point (hindcast: the model is fit to the points before it, the forecast columns start there and run over the actuals; default and the last point: forecast after the history), confidenceInterval?: bool (default true), confidence?: 0.95 or 95, seasonality?: "auto" | 0 (none) | 2–8,760, fillMissing?: interpolate|zeros, aggregate?: average|count|counta|max|median|min|sum, statistics?: bool, chart?: line|column} → {sheet, table, chart, history, periods}. Inserts a sheet before the active one: timeline, values, Forecast (FORECAST.ETS), Lower/Upper Confidence Bound (FORECAST.ETS.CONFINT), optional FORECAST.ETS.STAT table, and a chart.)~";
// Parameters shared by the tools come first, then those of each tool after the dash. A new tool
// has to be added to both the `tool` list and the second part.
constexpr std::string_view ANALYSIS_PARAMS = R"~({tool: anovaSingle|correlation|covariance|descriptive|exponentialSmoothing|fTest|histogram|movingAverage|rankPercentile|regression|tTestPaired|tTestEqual|tTestUnequal (or the tool's label), output?: "E1" (top-left of the report; default a new sheet), newSheet?: name, outputTo?: range|newSheet (picks between the two), overwrite?: bool (else non-empty output cells are refused), labels?: bool (first row/column holds names), groupedBy?: columns|rows, …tool params} — range tools take `range`; descriptive: summary? (default true), confidence?: 95, kthLargest?, kthSmallest?; histogram: bins?: range (default evenly spaced), pareto?, cumulative?; regression: inputY, inputX, constantZero?, confidence?: 95, residuals?, standardizedResiduals?, normalProbability?; movingAverage: interval? (3), standardErrors?; exponentialSmoothing: damping? (0.3), standardErrors?; t-tests and fTest: range1, range2, alpha? (0.05), hypothesizedDifference? (0); anovaSingle: alpha?. Writes static values. No `tool` → {tools} (the menu opens the dialog).)~";

// Copies the rows onto the end in their given order. The insert may reallocate the vector, so no
// pointer to a row may be kept while the table is still growing.
void append(std::vector<CommandSpec>& table, std::vector<CommandSpec> rows) {
    table.insert(table.end(), rows.begin(), rows.end());
}

// The rows built here call handlers of other files.
void append_solver(std::vector<CommandSpec>& table) {
    // Designated initializers must follow the order in which CommandSpec declares its fields, so a
    // new field in a row goes in its declared place, not at the end.
    table.push_back({.id = "data.solver", .label = "Solver…", .menu = {"Data", "Analysis"},
                     .params = SOLVER_PARAMS, .enabled = has_doc, .run = solver::run,
                     .journaled = true, .undoable = true, .reads = Reads::Values});
    // No `.menu` is given, so the field keeps its default. The command is still found by its id
    // like the others.
    table.push_back({.id = "data.solverReport", .label = "Solver Reports", .params = SOLVER_REPORT_PARAMS,
                     .enabled = has_doc, .run = solver::report, .journaled = true, .undoable = true,
         .reads = Reads::Values});
}

// Both rows name a handler in another namespace and set the same flags as the solver rows:
// journaled, undoable and `Reads::Values`.
void append_forecast_and_analysis(std::vector<CommandSpec>& table) {
    table.push_back({.id = "data.forecastSheet", .label = "Forecast Sheet", .menu = {"Data", "Forecast"},
                     .params = FORECAST_SHEET_PARAMS, .enabled = has_doc, .run = forecast::forecast_sheet,
                     .journaled = true, .undoable = true, .reads = Reads::Values});
    table.push_back({.id = "data.analysisToolPak", .label = "Data Analysis…", .menu = {"Data", "Analysis"},
                     .params = ANALYSIS_PARAMS, .enabled = has_doc, .run = analysis::run, .journaled = true,
                     .undoable = true, .reads = Reads::Values});
}

std::vector<CommandSpec> build_table() {
    // Starts empty and grows group by group. No step checks for an id that is already present, so
    // keeping ids unique is up to the groups.
    std::vector<CommandSpec> table;
    append(table, file::specs());
    append(table, edit::specs());
    append(table, format::specs());
    append(table, sheet::specs());
    append(table, insert::specs());
    append(table, data::specs());
    append(table, formulas::specs());
    append(table, review::specs());
    append(table, view::specs());
    append(table, inspect::specs());
    // `insert`, `view`, `data`, `format` and `formulas` each supply more than one group. The later
    // groups are appended on their own, so their rows come after those of `inspect` rather than
    // beside their namespace's first group.
    append(table, insert::chart_and_arrange_specs());
    append(table, view::window_specs());
    append(table, data::table_import_specs());
    append(table, automate::specs());
    append(table, format::checkbox_specs());
    append(table, view::theme_specs());
    append(table, format::border_style_specs());
    append(table, formulas::function_library_specs());
    append(table, draw::specs());
    append(table, spelling::specs());
    append_solver(table);
    append(table, pivot::specs());
    append(table, slicer::specs());
    append(table, whatif::specs());
    append_forecast_and_analysis(table);
    append(table, print::specs());
    return table;
}

}  // namespace

std::span<const CommandSpec> command_specs() {
    // A function-local static is initialized once, even when several threads make the first call
    // together. The vector is const and outlives the callers, so the returned span and pointers to
    // its rows stay valid while the program runs.
    static const std::vector<CommandSpec> table = build_table();
    return table;
}

// Takes the table as a parameter so that a search can run over any set of rows. The result points
// into that table and is valid only as long as its rows are.
const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view id) {
    // A linear scan with an exact, case-sensitive match. If two rows share an id, the earlier one
    // wins and the later one can't be reached by id.
    const auto row = std::find_if(table.begin(), table.end(), [&](const CommandSpec& spec) { return spec.id == id; });
    // `&*row` turns the span's iterator into a plain pointer; the end iterator must be tested
    // first because it can't be dereferenced.
    return row == table.end() ? nullptr : &*row;
}

// Searches the shared table, building it if this is the first use.
const CommandSpec* find_command(std::string_view id) { return find_command(command_specs(), id); }

}  // namespace orlith_engine::cmd
