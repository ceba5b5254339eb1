#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::formulas {

// The rows of the Formulas tab commands, in table order.
std::vector<CommandSpec> specs();

// The function catalogue: one {"name", "category", "signature", "description"}
// per registered function and per function the evaluator computes itself,
// sorted by name in byte order. Built once, on the first call.
const std::vector<nlohmann::json>& function_list();

// Whether a text may be a defined name: at most 255 bytes, led by a letter,
// "_" or "\", not a cell reference in A1 or R1C1 form, and made only of
// letters, numbers, ".", "?", "\" and "_".
bool valid_name(std::string_view text);

// Renames the name `old_name` of `old_scope` (absent: the workbook) to
// `new_name` in the formulas that mean it: cell formulas, defined names, rule,
// validation and sparkline formulas and pivot sources of the sheets where that
// name is the one seen. Only what changes is written.
void rename_name_in_formulas(orlith_model::workbook::Workbook& wb, std::string_view old_name,
                             std::optional<std::size_t> old_scope, std::string_view new_name);

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

CommandResult define_name(Session& session, const nlohmann::json& params);
CommandResult delete_name(Session& session, const nlohmann::json& params);
CommandResult name_manager(Session& session, const nlohmann::json& params);
CommandResult create_from_selection(Session& session, const nlohmann::json& params);
CommandResult calc_options(Session& session, const nlohmann::json& params);
// "formulas.calculateNow" and "formulas.calculateSheet": every sheet, outside a transaction.
CommandResult calc_now(Session& session, const nlohmann::json& params);
// "formulas.stopCalculation": every document whose recalculation goes on after
// its command stops where it is; its cells left stay to calculate, its mode as set.
CommandResult stop_calculation(Session& session, const nlohmann::json& params);
CommandResult show_formulas(Session& session, const nlohmann::json& params);
CommandResult auto_sum(Session& session, const nlohmann::json& params);
CommandResult list_functions(Session& session, const nlohmann::json& params);
CommandResult insert_function(Session& session, const nlohmann::json& params);
// Read-only auditing queries of the active sheet; none changes the workbook.
CommandResult trace_precedents(Session& session, const nlohmann::json& params);
CommandResult trace_dependents(Session& session, const nlohmann::json& params);
CommandResult error_checking(Session& session, const nlohmann::json& params);
CommandResult evaluate_formula(Session& session, const nlohmann::json& params);
CommandResult evaluate(Session& session, const nlohmann::json& params);

// The rows of the function library, add-in and watch window commands, in table order.
std::vector<CommandSpec> function_library_specs();

// --- Function library (src/cmd/formulas/function_library.cpp) ---

// "formulas.functions" of the category, its answer unchanged.
CommandResult functions_in(Session& session, std::string_view category);
// "category" when it is text, else the statistical functions.
CommandResult more_functions(Session& session, const nlohmann::json& params);
// Functions called by recent cell entries of the journal, newest first.
CommandResult recently_used(Session& session, const nlohmann::json& params);
// Asks the interface to begin editing the active cell with "=" and "name".
CommandResult use_in_formula(Session& session, const nlohmann::json& params);
CommandResult add_ins(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::formulas
