/*
 * Builds the cells of the solver's answer report: the objective, the variable cells and the
 * constraints, with values before and after solving. The constraint figures and both objective
 * values come from a trial copy of the document, run once with the start point and once with the
 * final one. The variables' values are taken straight from those two points. Sections are stacked
 * downwards, each table returning the row at which the next heading goes.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cmd/formulas/name_list.h"
#include "orlith_core/number_text.h"
#include "orlith_engine/cmd/solver/reports.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/doc_state.h"

namespace orlith_engine::cmd::solver {
namespace {

using orlith_core::value::Value;
using orlith_model::sheet::Sheet;

// Marks a number that could not be obtained, so that gaps in the input still fill their place in a
// row.
constexpr double NOT_READ = std::numeric_limits<double>::quiet_NaN();
// Scaled by the right side's size plus one: a right side of 99 allows a difference of 0.0001, and
// a right side of 0 allows 0.000001.
constexpr double BINDING_TOLERANCE = 1e-6;

constexpr std::array<std::string_view, 4> OBJECTIVE_HEADERS = {"Cell", "Name", "Original Value", "Final Value"};
constexpr std::array<std::string_view, 5> VARIABLE_HEADERS = {"Cell", "Name", "Original Value", "Final Value",
                                                              "Integer"};
constexpr std::array<std::string_view, 6> CONSTRAINT_HEADERS = {"Cell",    "Name",   "Cell Value",
                                                                "Formula", "Status", "Slack"};

// The model's cells read on the trial copy after its variable cells take `point`.
std::vector<double> read_at(whatif::Trial& trial, const Model& model, std::span<const double> point,
                            std::span<const CellRef> cells) {
    std::vector<whatif::TrialInput> inputs;
    // Pairs values with variables up to the shorter of the two lists, so a short point leaves the
    // remaining variables without an input.
    for (std::size_t i = 0; i < point.size() && i < model.variables.size(); ++i)
        inputs.push_back({model.sheet, model.variables[i], whatif::tried_number(point[i])});
    std::vector<whatif::TrialOutput> outputs;
    for (const CellRef cell : cells) outputs.push_back({model.sheet, cell});
    std::vector<double> numbers;
    for (const Value& value : trial.run(inputs, outputs)) numbers.push_back(evaluated_number(value));
    // Ensures one number per requested cell. answer_report depends on this when it takes front()
    // and cuts spans out of the result.
    numbers.resize(cells.size(), NOT_READ);
    return numbers;
}

double listed_value(std::span<const double> list, std::size_t i) { return i < list.size() ? list[i] : NOT_READ; }

std::string objective_goal_text(const Model& model) {
    switch (model.goal) {
        case Goal::Max: return "Max";
        case Goal::Min: return "Min";
        case Goal::Value:
            // The target is finite: the model reads no other.
            return "Value Of " + orlith_core::value::shortest_fixed_text(model.target);
    }
    // Reached only if the goal holds a value outside the listed ones.
    return "Max";
}

std::string_view engine_name(Method method) {
    switch (method) {
        case Method::Simplex: return "Simplex LP";
        case Method::Grg: return "GRG Nonlinear";
        case Method::Evolutionary: return "Evolutionary";
    }
    return "GRG Nonlinear";
}

// A binary constraint is looked for first, so a cell that is also marked integer is shown as
// Binary.
std::string_view variable_kind(const ReportInput& input, std::size_t i) {
    const CellRef cell = input.model.variables[i];
    for (const Constraint& c : input.model.constraints)
        if (c.rel == Rel::Bin && std::find(c.lhs.begin(), c.lhs.end(), cell) != c.lhs.end()) return "Binary";
    if (i < input.problem.integer.size() && input.problem.integer[i]) return "Integer";
    return "Contin";
}

// The right side of a comparison's k-th cell: its value and its text.
std::pair<double, std::string> right_side(const Constraint& c, std::size_t k, std::span<const double> rhs_values) {
    if (const auto* number = std::get_if<Rhs::Number>(&c.rhs))
        return {number->value, orlith_core::value::number_to_text(number->value)};
    if (const auto* cells = std::get_if<Rhs::Cells>(&c.rhs); cells && !cells->cells.empty()) {
        // A right side with fewer cells than the left falls back to its first cell, so a single
        // limit cell serves every left cell.
        const std::size_t at = k < cells->cells.size() ? k : 0;
        return {listed_value(rhs_values, at), formulas::absolute_cell(cells->cells[at])};
    }
    return {NOT_READ, ""};
}

// Cell, name, value, formula, status and slack of a constraint's k-th left cell.
std::vector<Value> constraint_row(const Sheet& sheet, const Constraint& c, std::size_t k, double v,
                                  std::span<const double> rhs_values) {
    // k must be below the number of left cells. The row is filled in the order of
    // CONSTRAINT_HEADERS.
    const CellRef cell = c.lhs[k];
    const std::string ref = formulas::absolute_cell(cell);
    std::vector<Value> row = {Value::from(ref), Value::from(cell_name(sheet, cell.row, cell.col)), report_number(v)};
    const auto verdict = [&](std::string formula, bool binding, double slack) {
        row.push_back(Value::from(formula));
        row.push_back(Value::from(binding ? "Binding" : "Not Binding"));
        // A binding constraint shows a slack of exactly 0, even where a tiny difference within the
        // tolerance remains.
        row.push_back(report_number(binding ? 0.0 : slack));
    };
    // Integer and binary constraints have no right side to compare with, so they are listed as
    // binding with no slack.
    if (c.rel.integral()) {
        verdict(ref + (c.rel == Rel::Int ? "=Integer" : "=Binary"), true, 0);
        return row;
    }
    const auto [r, right_text] = right_side(c, k, rhs_values);
    const double d = std::fabs(v - r);
    // An equality counts as binding whatever the difference. For a limit of 100 and a value of
    // 97.5 the difference of 2.5 exceeds 0.000101, so the row says Not Binding with slack 2.5. A
    // right side that was not read makes the comparison false.
    const bool binding = c.rel == Rel::Eq || d <= (std::fabs(r) + 1) * BINDING_TOLERANCE;
    verdict(ref + std::string(c.rel.text()) + right_text, binding, d);
    return row;
}

}  // namespace

// The model's sheet must exist in the document, since the pointer is dereferenced unchecked.
ReportCells answer_report(const DocState& doc, const ReportInput& input) {
    const Model& model = input.model;
    const Sheet& sheet = *doc.wb->sheet(model.sheet);
    whatif::Trial trial = whatif::Trial::make(doc);

    const CellRef objective[] = {model.objective};
    const double objective_before = read_at(trial, model, input.start, objective).front();
    // The order of this list is a contract with the constraint loop below: the objective, then for
    // each constraint its left cells followed by any right cells.
    std::vector<CellRef> read = {model.objective};
    for (const Constraint& c : model.constraints) {
        read.insert(read.end(), c.lhs.begin(), c.lhs.end());
        if (const auto* cells = std::get_if<Rhs::Cells>(&c.rhs))
            read.insert(read.end(), cells->cells.begin(), cells->cells.end());
    }
    const std::vector<double> after = read_at(trial, model, input.final, read);

    ReportCells cells;
    title(cells, ReportKind::Answer, sheet.name);
    cells.push_back({3, 0, Value::from("Result: " + input.message), false});
    cells.push_back({4, 0, Value::from("Engine: " + std::string(engine_name(model.method))), false});
    cells.push_back({6, 0, Value::from("Objective Cell (" + objective_goal_text(model) + ")"), true});
    std::vector<Value> objective_row = reference_and_name(sheet, model.objective);
    objective_row.push_back(report_number(objective_before));
    objective_row.push_back(report_number(after.front()));
    std::uint32_t row = table(cells, 7, OBJECTIVE_HEADERS, std::span(&objective_row, 1));

    cells.push_back({row, 0, Value::from("Variable Cells"), true});
    std::vector<std::vector<Value>> variable_rows;
    for (std::size_t i = 0; i < model.variables.size(); ++i) {
        std::vector<Value> values = reference_and_name(sheet, model.variables[i]);
        values.push_back(report_number(listed_value(input.start, i)));
        values.push_back(report_number(listed_value(input.final, i)));
        values.push_back(Value::from(variable_kind(input, i)));
        variable_rows.push_back(std::move(values));
    }
    row = table(cells, row + 1, VARIABLE_HEADERS, variable_rows);

    cells.push_back({row, 0, Value::from("Constraints"), true});
    std::vector<std::vector<Value>> constraint_rows;
    // Starts at 1 to skip the objective and moves on exactly as the list was filled. If the first
    // constraint has 2 left and 2 right cells, they are at 1-2 and 3-4, and the next constraint
    // starts at 5. A change to one loop needs the same change in the other.
    std::size_t next = 1;
    for (const Constraint& c : model.constraints) {
        const std::span<const double> lhs_values(after.data() + next, c.lhs.size());
        next += c.lhs.size();
        std::span<const double> rhs_values;
        // A numeric right side put nothing in the list, so `next` must not move for it.
        if (const auto* right = std::get_if<Rhs::Cells>(&c.rhs)) {
            rhs_values = std::span<const double>(after.data() + next, right->cells.size());
            next += right->cells.size();
        }
        for (std::size_t k = 0; k < c.lhs.size(); ++k)
            constraint_rows.push_back(constraint_row(sheet, c, k, lhs_values[k], rhs_values));
    }
    table(cells, row + 1, CONSTRAINT_HEADERS, constraint_rows);
    return cells;
}

}  // namespace orlith_engine::cmd::solver
