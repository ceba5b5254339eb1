#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_engine {
struct Session;
}  // namespace orlith_engine
namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::dialogs {

// Solver Parameters, bound to "data.solver": the active sheet's saved model over the defaults.
std::optional<Dialog> open_solver(SheetApp& app, const nlohmann::json& argument);
// Solver Results on "data.solver"'s result, noting the document and undo step the solution went in as.
std::optional<Dialog> open_solver_results(SheetApp& app, const nlohmann::json& argument);

// The two Solver dialogs' state, all held in their values.
namespace solver_model {

// The starting values: the defaults with each member of a non-empty saved
// model over them ("value" as its text, so 25.0 reads "25"), then "newOp" "<=".
nlohmann::json solver_values(std::string_view active_cell, const std::optional<nlohmann::json>& saved);

// A text as it is, null (a missing key) as "", anything else as compact JSON.
std::string value_text(const nlohmann::json& value);
// value_text of the key's value.
std::string key_text(const nlohmann::json& values, std::string_view key);
// True only when the key holds JSON true.
bool is_on(const nlohmann::json& values, std::string_view key);

// The members of "constraints" as texts; none when it is not an array.
std::vector<std::string> constraint_texts(const nlohmann::json& values);
// "int" and "bin" take no right side.
bool integral_op(std::string_view op);
// "Add": "lhs op" or "lhs op rhs" from the trimmed sides, appended, both sides
// emptied; nothing when the left side is blank. "newOp" stays.
void add_constraint(nlohmann::json& values);
// "Delete" is offered while `selected` names a constraint.
bool can_delete(const nlohmann::json& values, std::uint32_t selected);
// Removes the constraint at `selected`, when there is one.
void delete_constraint(nlohmann::json& values, std::uint32_t selected);

struct Method {
    std::string_view value, face, description;
};
// "grg", "simplex" and "evolutionary", in list order.
std::span<const Method> methods();
// The method "method" names; GRG Nonlinear for anything else, which is still sent as it is.
const Method& method_face(const nlohmann::json& values);

// "nonNegative" shows ticked unless it is false.
bool non_negative(const nlohmann::json& values);

// "Solve" goes ahead only with an objective that is not blank.
bool can_solve(const nlohmann::json& values);

// Results: the Keep and Restore choice shows when the solution went into the workbook.
bool offers_restore(const nlohmann::json& values);
// Results: the report boxes show when there is a solution by cell.
bool offers_reports(const nlohmann::json& values);

struct Run {
    std::string_view command;
    nlohmann::json params;
};
// What OK on Results runs, in order: "edit.undo" to restore, then "data.solverReport".
std::vector<Run> results_actions(const nlohmann::json& values);
// Results is not modal: an undo takes the solution back only while it is still
// the active document's newest step.
bool solution_on_top(const orlith_engine::Session& session, const Dialog& results);
// OK on Results: its runs through the alerting path, or only a message when the
// workbook moved on since the solve and a restore was asked for.
void results_ok(SheetApp& app, const Dialog& results);

}  // namespace solver_model

}  // namespace orlith_ui::dialogs
