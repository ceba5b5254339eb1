/*
 * Turns a kind string into an open dialog. Dialog::open looks the kind up in a constant table and
 * runs the builder it finds, which gives back a Dialog or nothing. Side panes and the comments
 * command go through the same table: their builders do the work at once and return nothing. A
 * dialog that acts on a workbook is then tied to the active document and sheet, unless its builder
 * has already set an origin.
 */
#include <algorithm>
#include <iterator>
#include <utility>

#include "forms_cells.h"
#include "forms_review.h"
#include "kinds.h"
#include "orlith_ui/dialogs/about.h"
#include "orlith_ui/dialogs/analysis.h"
#include "orlith_ui/dialogs/cf_rules.h"
#include "orlith_ui/dialogs/charts.h"
#include "orlith_ui/dialogs/file_chooser.h"
#include "orlith_ui/dialogs/command_search.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/dialogs/find.h"
#include "orlith_ui/dialogs/format_cells.h"
#include "orlith_ui/dialogs/forms_data.h"
#include "orlith_ui/dialogs/go_to.h"
#include "orlith_ui/dialogs/list_dialogs.h"
#include "orlith_ui/dialogs/name_manager.h"
#include "orlith_ui/dialogs/solver.h"
#include "orlith_ui/dialogs/sort.h"
#include "orlith_ui/dialogs/spelling.h"
#include "orlith_ui/dialogs/validation.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

// The empty result means there is no dialog to show, not that opening failed. An unknown kind
// gives the same result, so a caller cannot tell the two apart from it. Setting open_pane replaces
// the pane named there before.
std::optional<Dialog> pane(SheetApp& app, std::string_view name) {
    app.open_pane = std::string(name);
    return std::nullopt;
}

// These wrappers ignore the argument; they give each pane the signature that the table needs.
std::optional<Dialog> open_watch(SheetApp& app, const json&) { return pane(app, "watch"); }
std::optional<Dialog> open_format_chart(SheetApp& app, const json&) { return pane(app, "formatChart"); }
std::optional<Dialog> open_selection_pane(SheetApp& app, const json&) { return pane(app, "selection"); }

// Clears the open pane first, then switches the comments on by command; there is no pane name for
// them here.
std::optional<Dialog> open_comments(SheetApp& app, const json&) {
    app.open_pane.reset();
    app.run_or_alert("review.showComments", {{"on", true}});
    return std::nullopt;
}

// A new kind needs an entry here, or Dialog::open returns nothing for it. The search is linear and
// matches exactly, case included, so the order does not affect which builder is found; if a key
// stood here twice, the first entry would win.
constexpr std::pair<std::string_view, Builder> BUILDERS[] = {
    {"about", about::open},
    {"accessibility", files_reports::open_accessibility},
    {"agents", about::open_agents},
    {"allowEditRanges", forms_review::allow_edit_ranges},
    {"analysisToolPak", open_analysis_toolpak},
    {"cfQuick", forms_data::cf_quick},
    {"chartTitle", forms_data::chart_title},
    {"columnWidth", forms_cells::column_width},
    {"commandSearch", command_search::open},
    {"comment", forms_review::comment},
    {"comments", open_comments},
    {"dataValidation", validation::open},
    {"defaultWidth", forms_cells::default_width},
    {"defineName", forms_data::define_name},
    {"deleteCells", forms_cells::delete_cells},
    {"errorChecking", files_reports::open_error_checking},
    {"evaluateFormula", files_reports::open_evaluate_formula},
    {"fileChooser", file_chooser::open},
    {"find", find::open},
    {"forecastSheet", forms_data::forecast_sheet},
    {"formatCells", open_format_cells},
    {"formatChart", open_format_chart},
    {"goTo", go_to::open},
    {"goalSeek", open_goal_seek},
    {"goToSpecial", forms_cells::go_to_special},
    {"headerFooter", forms_review::header_footer},
    {"insertCells", forms_cells::insert_cells},
    {"insertFunction", list_dialogs::open_insert_function},
    {"insertLink", forms_data::insert_link},
    {"insertPaste", forms_cells::insert_paste},
    {"insertPicture", forms_data::insert_picture},
    {"journal", files_reports::open_journal},
    {"macros", list_dialogs::open_macros},
    {"manageRules", list_dialogs::open_manage_rules},
    {"moveSheet", forms_cells::move_sheet},
    {"nameManager", name_manager::open},
    {"newFormattingRule", cf_rules::open_new_rule},
    {"openLink", forms_data::open_link},
    {"openPassword", forms_review::open_password},
    {"pageSetup", forms_review::page_setup},
    {"pasteSpecial", forms_cells::paste_special},
    {"pickList", files_reports::open_pick_list},
    {"pivotCalculatedField", forms_data::pivot_calculated_field},
    {"protectSheet", forms_review::protect_sheet},
    {"protectWorkbook", forms_review::protect_workbook},
    {"recommendedCharts", open_insert_chart},
    {"removeDuplicates", forms_data::remove_duplicates},
    {"renameSheet", forms_cells::rename_sheet},
    {"rowHeight", forms_cells::row_height},
    {"runScripts", files_reports::open_run_scripts},
    {"saveChanges", files_reports::open_save_changes},
    {"saveCopy", files_reports::open_save_copy},
    {"selectData", open_select_data},
    {"selectionPane", open_selection_pane},
    {"series", forms_cells::series},
    {"solver", open_solver},
    {"solverResults", open_solver_results},
    {"sort", sort_levels::open},
    {"sparkline", forms_data::sparkline},
    {"spelling", spelling::open},
    {"start", files_reports::open_start},
    {"statistics", files_reports::open_statistics},
    {"subtotal", forms_data::subtotal},
    {"textToColumns", forms_data::text_to_columns},
    {"unhideSheet", forms_cells::unhide_sheet},
    {"unprotectSheet", forms_review::unprotect_sheet},
    {"unprotectWorkbook", forms_review::unprotect_workbook},
    {"watch", open_watch},
    {"zoom", open_zoom},
};

// These act on the window: they open files or show what holds for every workbook.
constexpr std::string_view WINDOW_KINDS[] = {"about", "accessibility", "agents", "openPassword", "start"};

// Tests the kind that the builder stored in the dialog, not the string the caller asked for. The
// file chooser is the one kind judged by its values as well: with "then" equal to "open" it
// belongs to the window, and with "then" absent or different it acts on the workbook.
bool acts_on_workbook(const Dialog& dialog) {
    if (std::ranges::find(WINDOW_KINDS, dialog.kind) != std::end(WINDOW_KINDS)) return false;
    const auto then = dialog.values.find("then");
    // The test against end() has to come before *then, which may not be dereferenced when the
    // member is absent.
    return dialog.kind != "fileChooser" || then == dialog.values.end() || *then != "open";
}

}  // namespace

// For example, "sort" opened while sheet 2 of the document with uid 7 is active gets the origin
// {7, 2}, if its builder set none; "about" is a window kind and is given no origin here.
std::optional<Dialog> Dialog::open(SheetApp& app, std::string_view kind, const json& argument) {
    const auto* builder = std::ranges::find(BUILDERS, kind, &std::pair<std::string_view, Builder>::first);
    if (builder == std::end(BUILDERS)) return std::nullopt;
    std::optional<Dialog> dialog = builder->second(app, argument);
    // Its command acts on the workbook it was opened in, whatever is active when it ends.
    if (dialog && !dialog->origin && acts_on_workbook(*dialog)) {
        // With no active document the origin stays empty, so code that reads it has to check it
        // first. A workbook that reports no active sheet index is recorded as being on sheet 0.
        if (const auto* doc = app.session.active_doc())
            dialog->origin = {doc->uid, static_cast<std::uint32_t>(doc->wb->active_sheet_index().value_or(0))};
    }
    return dialog;
}

}  // namespace orlith_ui::dialogs
