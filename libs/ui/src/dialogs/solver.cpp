/*
 * Keeps the state of the Solver and Solver Results dialogs as JSON values and decides what they
 * can do. The openers fill the values from a saved model or from the solve's result, the drawing
 * code reads and edits them through the functions here, and results_ok turns the ticked choices
 * into commands. Members may be missing or of another type, so the readers fall back to defaults.
 * Restoring the original values is an undo, so it is allowed only while the undo state still
 * matches what was recorded when the results opened.
 */
#include "orlith_ui/dialogs/solver.h"

#include <array>
#include <utility>

#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace solver_model {

namespace {

// The first entry is also the fallback for an unknown method, so the order matters.
constexpr std::array<Method, 3> SOLVER_METHODS{{
    {"grg", "GRG Nonlinear", "GRG Nonlinear: a local optimum of a smooth model, from the current values."},
    {"simplex", "Simplex LP", "Simplex LP: for linear models; integer and binary constraints by branch and bound."},
    {"evolutionary", "Evolutionary",
     "Evolutionary: a genetic search for models that aren't smooth; every variable cell needs bounds."},
}};

constexpr std::string_view RESTORE_REFUSED = "The workbook changed after solving; use Undo to take the solution back.";
// These memo keys are written by open_solver_results and compared in solution_on_top, so both must
// use the same names.
constexpr std::string_view UNDO_DEPTH_KEY = "undoDepth";
constexpr std::string_view GENERATION_KEY = "generation";

// A missing key reads as null, which lets callers treat absent and null alike. It looks up without
// inserting, and values that are not an object also give null.
json solver_member(const json& values, std::string_view key) {
    const auto found = values.find(key);
    return found != values.end() ? *found : json(nullptr);
}

}  // namespace

// Starts from defaults that suit the active cell, then lets each member of a saved model replace
// its default.
json solver_values(std::string_view active_cell, const std::optional<json>& saved) {
    json values = {{"constraints", json::array()}, {"goal", "max"},   {"method", "grg"},
                   {"nonNegative", true},          {"objective", active_cell}, {"value", "0"},
                   {"variables", ""}};
    if (saved && saved->is_object()) {
        for (const auto& [key, member] : saved->items()) values[key] = member;
        const auto value = values.find("value");
        // The defaults guarantee that "value" exists, so the iterator needs no check. The target
        // is edited as text, so a saved number is converted, and anything else that is not a
        // string goes through value_text, where null becomes empty.
        if (value->is_number()) {
            *value = orlith_core::value::number_to_text(value->get<double>());
        } else if (!value->is_string()) {
            *value = value_text(*value);
        }
    }
    // Set after the saved members, so the entry row starts at this relation whatever the model
    // held.
    values["newOp"] = "<=";
    return values;
}

// A string comes back without the quotes that dump would add, null becomes empty, and other values
// take their JSON form, such as true or [1,2].
std::string value_text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.is_null() ? std::string() : value.dump();
}

std::string key_text(const json& values, std::string_view key) { return value_text(solver_member(values, key)); }

// Only a JSON true counts: a missing key, the number 1 or the string "true" is off.
bool is_on(const json& values, std::string_view key) { return solver_member(values, key) == true; }

// Keeps one text for each element, even a malformed one, so positions here match the list's rows
// and the selected index.
std::vector<std::string> constraint_texts(const json& values) {
    std::vector<std::string> texts;
    const auto list = values.find("constraints");
    if (list == values.end() || !list->is_array()) return texts;
    texts.reserve(list->size());
    for (const json& element : *list) texts.push_back(value_text(element));
    return texts;
}

bool integral_op(std::string_view op) { return op == "int" || op == "bin"; }

// Builds one text from the entry row: "A1", "<=" and "10" become "A1 <= 10", while "A1" and "int"
// become "A1 int" with the right side ignored. A blank left side adds nothing. The relation stays
// as chosen for the next entry.
void add_constraint(json& values) {
    const std::string lhs_typed = key_text(values, "newLhs");
    const std::string_view lhs = orlith_core::utf8::trim(lhs_typed);
    if (lhs.empty()) return;
    const std::string op = key_text(values, "newOp");
    std::string text = std::string(lhs) + " " + op;
    if (!integral_op(op)) {
        const std::string rhs_typed = key_text(values, "newRhs");
        text += " " + std::string(orlith_core::utf8::trim(rhs_typed));
    }
    // Rebuilt from the texts, so a missing or malformed member becomes a proper array of strings.
    json list = json::array();
    for (std::string& existing : constraint_texts(values)) list.push_back(std::move(existing));
    list.push_back(std::move(text));
    values["constraints"] = std::move(list);
    values["newLhs"] = "";
    values["newRhs"] = "";
}

bool can_delete(const json& values, std::uint32_t selected) { return selected < constraint_texts(values).size(); }

void delete_constraint(json& values, std::uint32_t selected) {
    std::vector<std::string> texts = constraint_texts(values);
    // An index past the end is ignored. The selection itself does not move: deleting row 1 of
    // three leaves the former row 2 selected as row 1.
    if (selected >= texts.size()) return;
    texts.erase(texts.begin() + selected);
    values["constraints"] = std::move(texts);
}

std::span<const Method> methods() { return SOLVER_METHODS; }

// An unknown or missing method shows the first entry without changing the values. The reference
// points into a static table, so it outlives any edit of them.
const Method& method_face(const json& values) {
    const std::string method = key_text(values, "method");
    for (const Method& m : SOLVER_METHODS)
        if (m.value == method) return m;
    return SOLVER_METHODS[0];
}

// Unlike is_on this defaults to true, and only an explicit false turns it off.
bool non_negative(const json& values) {
    const json shown = solver_member(values, "nonNegative");
    return !shown.is_boolean() || shown.get<bool>();
}

bool can_solve(const json& values) {
    const std::string objective = key_text(values, "objective");
    return !orlith_core::utf8::trim(objective).empty();
}

bool offers_restore(const json& values) { return is_on(values, "changed"); }

bool offers_reports(const json& values) {
    const auto solution = values.find("values");
    return solution != values.end() && solution->is_object() && !solution->empty();
}

// The undo comes first, since results_ok looks for it at the front and the reports are to run
// after it. With restore and the answer report ticked, the result is edit.undo followed by
// data.solverReport with reports ["answer"].
std::vector<Run> results_actions(const json& values) {
    std::vector<Run> runs;
    if (offers_restore(values) && is_on(values, "restore")) runs.push_back({"edit.undo", json::object()});
    if (!offers_reports(values)) return runs;
    json reports = json::array();
    if (is_on(values, "answerReport")) reports.push_back("answer");
    if (is_on(values, "limitsReport")) reports.push_back("limits");
    if (reports.empty()) return runs;
    json params = {{"reports", std::move(reports)}};
    // A member the results lack is still passed, as null.
    for (std::string_view key : {"message", "model", "original", "values"})
        params[std::string(key)] = solver_member(values, key);
    runs.push_back({"data.solverReport", std::move(params)});
    return runs;
}

// The undo stack's length alone stays put once it is full, so its generation is compared too.
bool solution_on_top(const orlith_engine::Session& session, const Dialog& results) {
    // The same workbook, undo depth and generation must all match. A missing memo entry reads as
    // null and equals no number, so the answer is then false.
    const auto* doc = session.active_doc();
    return doc != nullptr && results.origin && results.origin->first == doc->uid &&
           solver_member(results.memo, UNDO_DEPTH_KEY) == json(doc->undo.size()) &&
           solver_member(results.memo, GENERATION_KEY) == json(doc->generation);
}

void results_ok(SheetApp& app, const Dialog& results) {
    std::vector<Run> runs = results_actions(results.values);
    // A refused restore also drops the reports, because the function returns before running
    // anything.
    if (!runs.empty() && runs.front().command == "edit.undo" && !solution_on_top(app.session, results)) {
        app.message = Message{results.title, std::string(RESTORE_REFUSED)};
        return;
    }
    for (Run& run : runs) app.run_or_alert(run.command, std::move(run.params));
}

}  // namespace solver_model

std::optional<Dialog> open_solver(SheetApp& app, const json&) {
    std::optional<json> saved;
    // Without an active document or sheet index, the dialog opens on the defaults alone.
    if (const auto* doc = app.session.active_doc())
        if (const auto sheet = doc->wb->active_sheet_index())
            saved = orlith_engine::cmd::solver::saved_model(*doc->wb, *sheet);
    Dialog dialog = Dialog::custom("solver", "Solver Parameters",
                                   solver_model::solver_values(defaults::active_cell_text(app.session), saved));
    dialog.command = orlith_engine::cmd::solver::SOLVER_ID;
    return dialog;
}

std::optional<Dialog> open_solver_results(SheetApp& app, const json& argument) {
    Dialog dialog = Dialog::custom("solverResults", "Solver Results", argument);
    if (const auto* doc = app.session.active_doc()) {
        dialog.origin = {doc->uid, static_cast<std::uint32_t>(doc->wb->active_sheet_index().value_or(0))};
        // Recorded at opening, as the state that solution_on_top later compares with. With no
        // document open the origin is not set here.
        dialog.memo[std::string(solver_model::UNDO_DEPTH_KEY)] = doc->undo.size();
        dialog.memo[std::string(solver_model::GENERATION_KEY)] = doc->generation;
    }
    return dialog;
}

}  // namespace orlith_ui::dialogs
