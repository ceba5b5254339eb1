/*
 * Runs the report command: it checks the parameters, rebuilds the solver model they refer to, and
 * hands write_reports a ReportInput holding the problem and the variables' values before and after
 * solving. Nothing is solved here; the final values come from the parameters, with the sheet's
 * current values filling the gaps. Each step returns its error at once, and the workbook is
 * changed only in the last one, write_reports.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/solver.h"
#include "orlith_engine/cmd/solver/reports.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::solver {
namespace {

constexpr std::size_t MESSAGE_CHARS = 500;

// The model's parameters: "model" as given, else the sheet's saved model with
// this command's parameters laid over it.
orlith_core::Result<nlohmann::json, EngineError> report_model_params(const orlith_model::workbook::Workbook& wb,
                                                                     const nlohmann::json& params) {
    // An explicit null counts as no model given, while another value that is not an object is an
    // error. Without a saved model the command's own parameters serve as the model.
    const nlohmann::json* given = param_value(params, "model");
    if (given && given->is_object()) return *given;
    if (given && !given->is_null()) return bad(SOLVER_REPORT_ID, "`model` must be data.solver params");
    return saved_model_under(wb, params).value_or(params);
}

// Sets the variables' entries of `values` that the parameter `key` names.
orlith_core::Result<void, EngineError> apply_cell_numbers(const nlohmann::json& params, std::string_view key,
                                                          const Model& model, std::vector<double>& values) {
    // Without the parameter the values stay as they are. On an error the entries before the bad
    // one are already set, so the caller must drop the vector, as report does.
    const nlohmann::json* given = param_value(params, key);
    if (!given) return {};
    if (!given->is_object()) return bad(SOLVER_REPORT_ID, backquoted(key) + " must map cells to numbers");
    for (const auto& [text, number] : given->items()) {
        std::string plain = text;
        // Absolute references are accepted: $B$2 is read as B2.
        std::erase(plain, '$');
        const auto a1 = orlith_core::addr::parse_a1_prefix(plain);
        // Text left over after the address makes the key invalid.
        if (!a1 || !a1->rest.empty()) return bad(SOLVER_REPORT_ID, "not a cell: " + backquoted(text));
        const auto at = std::find(model.variables.begin(), model.variables.end(), CellRef{a1->row, a1->col});
        if (at == model.variables.end()) return bad(SOLVER_REPORT_ID, backquoted(text) + " is not a variable cell");
        if (!number.is_number() || !std::isfinite(number.get<double>()))
            return bad(SOLVER_REPORT_ID, "`" + std::string(key) + "." + text + "` must be a number");
        values[static_cast<std::size_t>(at - model.variables.begin())] = number.get<double>();
    }
    return {};
}

}  // namespace

orlith_core::Result<nlohmann::json, EngineError> report(Session& session, const nlohmann::json& params) {
    const auto kinds = report_kinds(SOLVER_REPORT_ID, params);
    if (!kinds) return kinds.error();
    // A missing list and an empty one are told apart to give each its own message.
    if (!*kinds) return bad(SOLVER_REPORT_ID, "missing `reports` (answer, limits)");
    if ((*kinds)->empty()) return bad(SOLVER_REPORT_ID, "`reports` is empty (answer, limits)");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const orlith_model::workbook::Workbook& wb = *doc.value()->wb;

    const auto model_params = report_model_params(wb, params);
    if (!model_params) return model_params.error();
    auto model = parse_model(session, *model_params);
    if (!model) return model.error();

    ReportInput input;
    const orlith_model::sheet::Sheet* sheet = wb.sheet(model->sheet);
    std::vector<double> current;
    // A missing sheet gives zeros for now; write_reports refuses it later. Text in a variable cell
    // gives NaN.
    for (const CellRef cell : model->variables)
        current.push_back(sheet ? evaluated_number(sheet->value(cell.row, cell.col)) : 0.0);
    input.final = current;
    if (auto applied = apply_cell_numbers(params, "values", *model, input.final); !applied) return applied.error();
    // Must follow the step that applies `values`. If B1 holds 4 and `values` sets it to 10, then
    // without `original` both start and final are 10; an `original` that names only B2 leaves B1
    // starting at 4.
    input.start = param_value(params, "original") ? current : input.final;
    if (auto applied = apply_cell_numbers(params, "original", *model, input.start); !applied) return applied.error();
    if (const auto message = str_param(params, "message"))
        input.message = std::string(orlith_core::utf8::first_chars(*message, MESSAGE_CHARS));
    // The limit is read from the model's parameters, which may be the saved ones, not from this
    // command's own.
    input.max_evaluations = evaluation_budget(*model_params);
    input.problem = build_problem(*model);
    // Moved last, as the steps above still read the model.
    input.model = std::move(*model);

    const auto names = write_reports(session, **kinds, input);
    if (!names) return names.error();
    return nlohmann::json{{"sheets", *names}};
}

}  // namespace orlith_engine::cmd::solver
