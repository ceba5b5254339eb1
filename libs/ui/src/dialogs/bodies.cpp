/*
 * Finds the function that draws a dialog's custom body from the dialog's kind string. body_of
 * searches a constant table, so registering a new body means adding one row here. A kind without a
 * row gives null, and its dialog is drawn as a plain form. The bodies themselves call fit_height
 * once their widgets are laid out.
 */
#include "bodies.h"

#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "orlith_ui/dialogs/format_cells.h"
#include "orlith_ui/dialogs/sort.h"

namespace orlith_ui::dialogs {

namespace {

// Keys are compared byte for byte with the kind, so case matters. The search takes the first
// match; the alphabetical order is not needed for it.
constexpr std::pair<std::string_view, Body> BODIES[] = {
    {"about", about::body},
    {"accessibility", files_reports::report_body},
    {"agents", about::agents_body},
    {"analysisToolPak", analysis_toolpak},
    {"commandSearch", command_search::body},
    {"dataValidation", validation::body},
    {"errorChecking", files_reports::report_body},
    {"evaluateFormula", files_reports::report_body},
    {"fileChooser", file_chooser::body},
    {"find", find::body},
    {"formatCells", format_cells},
    {"goTo", go_to::body},
    {"goalSeek", goal_seek},
    {"insertFunction", list_dialogs::insert_function_body},
    {"insertPicture", forms_data::insert_picture_body},
    {"journal", files_reports::journal_body},
    {"macros", list_dialogs::macros_body},
    {"manageRules", list_dialogs::manage_rules_body},
    {"nameManager", name_manager::body},
    {"newFormattingRule", cf_rules::new_rule_body},
    {"pickList", files_reports::pick_list_body},
    {"recommendedCharts", recommended_charts},
    {"runScripts", files_reports::run_scripts_body},
    {"saveChanges", files_reports::save_changes_body},
    {"saveCopy", files_reports::save_copy_body},
    {"selectData", select_data},
    {"solver", solver},
    {"solverResults", solver_results},
    {"sort", sort},
    {"spelling", spelling::body},
    {"start", files_reports::start_body},
    {"statistics", files_reports::report_body},
};

}  // namespace

// In ImGui a size of 0 on an axis asks for auto-fit, so passing the current width back changes the
// height alone.
void fit_height() { ImGui::SetWindowSize(ImVec2(ImGui::GetWindowWidth(), 0)); }

Body body_of(std::string_view kind) {
    const auto* found = std::ranges::find(BODIES, kind, &std::pair<std::string_view, Body>::first);
    return found != std::end(BODIES) ? found->second : nullptr;
}

}  // namespace orlith_ui::dialogs
